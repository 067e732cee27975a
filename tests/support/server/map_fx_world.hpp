// The small world's map effects (WorldOptions::map_fx_every): round the hero's entry tile a
// skeleton (14) and a golem (32) come into view with Corvan, a player carrying a raven; the
// raven dives at the skeleton and casts its burst at the golem, a medal falls beside the hero,
// then both monsters fall (bones and boulders) and leave, and it all begins again.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

inline constexpr std::uint16_t FX_SKELETON_ID = 0x0190, FX_GOLEM_ID = 0x0191, FX_CORVAN_ID = 0x0195;
inline constexpr std::uint16_t FX_SKELETON = 14, FX_GOLEM = 32;
inline constexpr std::uint16_t FX_FIRST_MEDAL = 0x0700;

struct MapFxPlay {
    std::chrono::milliseconds every{0};  // one step of the round; 0: not in the world
    std::uint8_t x = 0, y = 0;           // the hero's entry tile
    std::chrono::milliseconds began{0};
    std::size_t step = 0, rounds = 0;

    // The frames due `since` the dwellers came.
    void tick(std::chrono::milliseconds since, std::vector<Bytes>& out);
};

}  // namespace testserver
