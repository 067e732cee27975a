// The small world's progress and gear looks (WorldOptions::looks_every): the standing player
// comes into view by teleport in a +15 full set with a +15 sword (keeping his bow and wings),
// and then, one step each period, the hero levels up, the standing player levels up, the hero
// gets a quest reward, the standing player goes by teleport two tiles west and back, and he
// swings at the Bull Fighter; round and round. The hero is never moved: he stays where the
// player walks him.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

// The standing player's gear with the looks: a full set of this index and a sword, all +15.
inline constexpr std::uint16_t LOOKS_SET_INDEX = 10, LOOKS_SWORD = 5;
inline constexpr std::uint8_t LOOKS_LEVEL = 15;
inline constexpr std::uint8_t LOOKS_REWARD = 201;  // a reward kind with the cheer
// Where he lands: two tiles west and one north of the hero's start, in the hero's view; his
// teleports take him LOOKS_HOP tiles further west and back.
inline constexpr std::uint8_t LOOKS_PLAYER_X = 128, LOOKS_PLAYER_Y = 124, LOOKS_HOP = 2;

// The hero's level-up (C1 F3 05) to `level`.
Bytes level_up_frame(std::uint16_t level);
// Another player's level-up (C1 48 .. 10).
Bytes player_level_up_frame(std::uint16_t id);
// A quest reward of `kind` (200 to 204) on object `id` (C1 A3).
Bytes quest_reward_frame(std::uint16_t id, std::uint8_t kind);
// The server moving the hero on map 0 (C3 1C 0F) with flag 0: the hero's own teleport.
Bytes hero_teleport_frame(std::uint8_t x, std::uint8_t y);
// The standing player in view (C2 12) in the looks' gear, arriving by teleport on (x, y).
Bytes geared_player_in_view(std::uint8_t x = LOOKS_PLAYER_X, std::uint8_t y = LOOKS_PLAYER_Y);

struct LooksPlay {
    std::chrono::milliseconds every{0};
    std::uint16_t level = 1;  // the hero's, raised by each level-up
    std::size_t steps = 0;

    void enter(std::uint16_t hero_level) {
        level = hero_level;
        steps = 0;
    }
    // A frame the script sent: a level-up (C1 F3 05) sets the level the next ones count from,
    // so that they never take the hero back below it.
    void levelled(const Bytes& frame);
    // The frames due `since` the dwellers came into view.
    void tick(std::chrono::milliseconds since, std::vector<Bytes>& out);
};

}  // namespace testserver
