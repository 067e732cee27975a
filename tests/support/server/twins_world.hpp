// The small world's twin bosses (WorldOptions::twins_every): Rirevo's Hunger (760) and
// Rirevo's Vigil (761) come into view on the open ground some fifteen tiles east of the hero's start, attack the hero
// this often, mark him with their spells, take Frenzy, Bulwark and Undying in turn, fall by
// themselves a while later, leave the view and come back, so every twin effect shows on the
// sample world without a game master.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

// Ids of their own: the hunt's crowd and the other dwellers use 0x0101 to 0x0179.
inline constexpr Dweller TWIN_RED{0x0180, 760, 143, 131, "Rirevo's Hunger"};
inline constexpr Dweller TWIN_VIOLET{0x0181, 761, 146, 129, "Rirevo's Vigil"};

// A twin in view (C2 13) on its tile.
Bytes twin_in_view(const Dweller& d);

struct TwinsPlay {
    std::chrono::milliseconds every{0};  // they attack the hero this often; 0: not in the world
    std::chrono::milliseconds came{0};
    bool shown = false, fallen = false, gone = false;
    std::size_t attacks = 0, cues = 0;

    // The frames due `since` the hero entered.
    void tick(std::chrono::milliseconds since, std::vector<Bytes>& out);
};

}  // namespace testserver
