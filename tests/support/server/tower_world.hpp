// The small world's tower event of Daredor: the Gateway Machine stands near the start; talked
// to, and asked again while its dialog is open, it tells the tower's state (Zodo's battle
// open, entry allowed); the entry request puts the hero on the boss map 39, where the world
// steps the tower through its states: Zodo rises, her wide attacks, the battle box's counts and
// time limit, her death and the hero's fall, the Nightmare battle, the success picture and the
// victory. Part of the small world (world.hpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

inline constexpr Dweller WORLD_GATEWAY{0x0142, 367, 127, 122, "Gateway Machine"};
// The pendant the machine's gear check asks for (the hero wears wings already), worn on the
// right hand.
inline constexpr Carried TOWER_PENDANT{11, 13, 38, 0, 50};
// Where the entry request puts the hero: the boss map, by Zodo's spot.
inline constexpr WarpSpot TOWER_SPOT{0, 39, 196, 85};

// One timed frame of the tower: sent this long after the hero came onto the boss map.
struct TowerFrame {
    std::chrono::milliseconds at{0};
    Bytes frame;
};
// The tower's course on the boss map.
std::vector<TowerFrame> tower_course();

// Frames of the tower event, for tests.
Bytes tower_info(std::uint8_t state, std::uint8_t detail, bool enter, std::uint8_t users, std::uint32_t remain);
Bytes tower_state(bool change, std::uint8_t state, std::uint8_t detail);
Bytes gateway_in_view();

class TowerPlay {
public:
    // The talk with the machine, its state questions and the entry request; none otherwise.
    std::optional<Answer> answer(const Bytes& f, Spot& at);
    // `f` is the first state question of a talk with the machine: the client asks it only
    // while the machine's dialog stands open. Call before `answer`.
    bool first_question(const Bytes& f) const;
    // The tower's frames due on the boss map, timed from when the hero came there; `now` is
    // the world's timeline.
    void tick(std::chrono::milliseconds now, const Spot& at, std::vector<Bytes>& out);

private:
    std::optional<std::uint16_t> map_;
    std::chrono::milliseconds came_{0};
    std::size_t sent_ = 0;
    bool talking_ = false;  // a talk with the machine began and no state question came in it yet
};

}  // namespace testserver
