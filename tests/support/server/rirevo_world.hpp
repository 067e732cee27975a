// The small world's boss (WorldOptions::rirevo_every): the Illusion of Rirevo comes into view
// near the hero with the dwellers and attacks the hero this often, so his phoenixes, dragon
// heads and water jets show; he can be fought down (or falls by himself, rirevo_dies_after),
// breaks apart into the sea, leaves the view and comes back whole a while later.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

inline constexpr Dweller RIREVO_BOSS{0x0125, 275, 125, 131, "Illusion of Rirevo"};
inline constexpr std::uint32_t RIREVO_LIFE = 150, RIREVO_EXP = 400;
// After his death: out of view, then back whole.
inline constexpr std::chrono::milliseconds RIREVO_GONE_AFTER{8000}, RIREVO_BACK_AFTER{14000};

// Rirevo in view (C2 13) on his tile.
Bytes rirevo_in_view();

struct RirevoPlay {
    std::chrono::milliseconds every{0};       // he attacks the hero this often; 0: not in the world
    std::chrono::milliseconds dies_after{0};  // he falls by himself this long after he came; 0: never
    std::uint32_t life = RIREVO_LIFE;
    bool shown = false, gone = false, fell = false;
    std::chrono::milliseconds came{0};
    std::size_t attacks = 0;
    std::optional<std::chrono::milliseconds> died{};

    // The frames due `since` the dwellers came into view.
    void tick(std::chrono::milliseconds since, std::vector<Bytes>& out);
    // Whether `id` is Rirevo in view and alive.
    bool living(std::uint16_t id) const { return id == RIREVO_BOSS.id && shown && !gone && !fell; }
    // A hit of `damage` by the hero: the hit, and his death and the experience when it was the last.
    void hit(std::uint32_t damage, std::vector<Bytes>& out);
};

}  // namespace testserver
