// The small world's attacking monster (WorldOptions::monster_attack_every): a Death Beam Knight
// comes into view beside the hero with the dwellers and attacks the hero this often, so its
// attack look (an inferno burst: a ring of explosions and the inferno model) shows.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

// He stands south-west of the start, clear of the hero: a tall figure on the camera's side of
// him would hide him on the first screen.
inline constexpr Dweller LOOKS_KNIGHT{0x0120, 63, 131, 121, "Death Beam Knight"};

// The knight in view (C2 13) on his tile.
Bytes knight_in_view();

struct MonsterLooksPlay {
    std::chrono::milliseconds every{0};
    bool shown = false;
    std::size_t attacks = 0;

    // The frames due `since` the dwellers came into view.
    void tick(std::chrono::milliseconds since, std::vector<Bytes>& out);
};

}  // namespace testserver
