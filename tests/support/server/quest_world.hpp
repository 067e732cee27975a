// The small world's quests: Sevina near the start gives the sample's quest 0 (drive off two
// Hounds, an offering of 1,000 zen). Talked to, she opens the quest talk (C1 A1); C1 03 A0 is
// answered with every quest state (C1 A0); the set-quest request (C1 05 A2 q 01) takes an open
// quest, and reports a quest whose Hounds are all driven off, which completes it and gives
// the hero five stat points (C1 A3). While the quest runs, each Hound the hero kills is
// counted (C1 A4): the one walking by the well and the hunting ground's alike. Part of the
// small world (world.hpp, WorldOptions::quests).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

inline constexpr Dweller WORLD_SEVINA{0x0141, 235, 125, 125, "Sevina the Priestess"};
inline constexpr std::uint16_t WORLD_QUEST_PREY = 1;     // the Hound's monster number
inline constexpr std::uint32_t WORLD_QUEST_KILLS = 2;    // Hounds to drive off
inline constexpr std::uint32_t WORLD_QUEST_ZEN = 1000;   // the offering the quest takes
inline constexpr std::uint8_t WORLD_QUEST_POINTS = 5;    // stat points of the reward
inline constexpr std::size_t WORLD_QUESTS = 2;           // quests the world keeps states of

Bytes sevina_in_view();
// All quest states (C1 A0), a quest talk (C1 A1), a set-quest answer (C1 A2), kills (C1 A4)
// and a reward (C1 A3) for object `id`.
Bytes quest_states_frame(const std::vector<std::uint8_t>& states);
Bytes quest_talk_frame(std::uint8_t quest, std::uint8_t group);
Bytes quest_set_frame(std::uint8_t quest, std::uint8_t result, std::uint8_t group);
Bytes quest_kills_frame(std::uint8_t quest, std::uint32_t monster, std::uint32_t kills);
Bytes quest_reward_frame(std::uint16_t id, std::uint8_t kind, std::uint8_t amount);

class QuestPlay {
public:
    // The talk with Sevina, the state request and the set-quest request; none for the rest.
    std::optional<Answer> answer(const Bytes& f, Stock& stock);
    // A monster of number `number` died by the hero's hand.
    void killed(std::uint16_t number, std::vector<Bytes>& out);
    const std::vector<std::uint8_t>& states() const { return states_; }

private:
    std::uint8_t group(std::uint8_t quest) const;
    std::vector<std::uint8_t> states_ = std::vector<std::uint8_t>(WORLD_QUESTS, 0);
    std::uint32_t kills_ = 0;
};

}  // namespace testserver
