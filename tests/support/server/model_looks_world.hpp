// The small world's model looks (WorldOptions::model_looks): a player riding a blue Rivida, a
// player whose buffs 55 and 56 come and go (tinting him green, blue, then bright green), and
// the monsters and NPCs with looks of their own: a cannon trap, Charon, the two shadows and an
// ice elemental (the blacksmith is among the dwellers already).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

inline constexpr std::uint16_t RIVIDA_RIDER_ID = 0x0110, TINTED_PLAYER_ID = 0x0111;
inline constexpr std::uint8_t RIVIDA_VARIANT = 2;  // the blue one
inline constexpr std::uint8_t RIDER_X = 132, RIDER_Y = 122, TINTED_X = 125, TINTED_Y = 126;
inline constexpr std::string_view RIDER_NAME = "Vesk", TINTED_NAME = "Olwen";

struct LookDweller {
    std::uint16_t id, number;
    std::uint8_t x, y;
};
inline constexpr std::array<LookDweller, 5> LOOK_DWELLERS = {{
    {0x0112, 105, 134, 127},  // Canon Trap
    {0x0113, 237, 124, 123},  // Charon
    {0x0114, 36, 135, 121},   // Shadow
    {0x0115, 39, 136, 124},   // Poison Shadow
    {0x0116, 732, 127, 119},  // Ice Elemental
}};

// The rider and the tinted player in view (C2 12), and the dwellers (C2 13).
Bytes rider_in_view();
Bytes tinted_in_view();
Bytes look_dwellers_in_view();
// A buff of object `id` on or off (C1 07).
Bytes buff_frame(std::uint16_t id, std::uint8_t buff, bool on);

struct ModelLooksPlay {
    bool on = false;
    bool shown = false;
    std::size_t steps = 0;  // buff steps sent
    static constexpr std::chrono::milliseconds EVERY{4000};

    // The frames due `since` the dwellers came into view.
    void tick(std::chrono::milliseconds since, std::vector<Bytes>& out);
};

}  // namespace testserver
