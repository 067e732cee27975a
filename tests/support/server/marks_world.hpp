// The small world's game-master mark (WorldOptions::gm_after): this long after the dwellers
// came into view the standing player carries the game-master buff, so the client shows his
// mark over his head. Part of the small world (world.hpp).
#pragma once

#include <cstdint>

#include "support/server/test_server.hpp"

namespace testserver {

inline constexpr std::uint8_t GM_BUFF = 28;

// A buff of object `id` on or off (C1 07).
Bytes object_buff_frame(std::uint16_t id, std::uint8_t buff, bool on);

}  // namespace testserver
