/*
 * Keeps the hero's quest states and answers the talk, the state request and the set-quest request.
 * Quest 0 goes from open (0) to ACTIVE to COMPLETE: a first set-quest request takes the zen and
 * starts it, killed() counts the prey, and a second request hands it in. States and kill count
 * live in QuestPlay, while the zen belongs to the Stock passed in. A refused request changes
 * nothing and gets result 1 with the unchanged states.
 */
#include "support/server/quest_world.hpp"

#include "support/server/world_items.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t ACTIVE = 1, COMPLETE = 2;
constexpr std::uint8_t POINTS_REWARD = 200;

}  // namespace

Bytes sevina_in_view() {
    const Dweller& d = WORLD_SEVINA;
    return frame(0xC2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8), std::uint8_t(d.number),
                        d.x, d.y, d.x, d.y, 0x00, 0x00});
}

Bytes quest_states_frame(const std::vector<std::uint8_t>& states) {
    Bytes body{0xA0, std::uint8_t(states.size())};
    for (std::size_t j = 0; j < states.size(); ++j) {
        if (j % 4 == 0) body.push_back(0);
        // Four quests share a byte, two bits each, the first in the lowest bits: states 1 and 2
        // make 1 | 2 << 2 = 9.
        body.back() = std::uint8_t(body.back() | (states[j] & 3) << (2 * (j % 4)));
    }
    return frame(0xC1, body);
}

Bytes quest_talk_frame(std::uint8_t quest, std::uint8_t group) { return frame(0xC1, {0xA1, quest, group}); }

Bytes quest_set_frame(std::uint8_t quest, std::uint8_t result, std::uint8_t group) {
    return frame(0xC1, {0xA2, quest, result, group});
}

Bytes quest_kills_frame(std::uint8_t quest, std::uint32_t monster, std::uint32_t kills) {
    // Byte 3 is 0, byte 5 the quest, then five (monster, kills) pairs from byte 8.
    Bytes body(46, 0);
    // Indexes here count from the body, two less than in the frame: body[3] is byte 5 and body[6]
    // byte 8. Only the first of the five pairs is filled, the rest stay 0.
    body[0] = 0xA4;
    body[3] = quest;
    for (int i = 0; i < 4; ++i) {
        body[6 + i] = std::uint8_t(monster >> (8 * i));
        body[10 + i] = std::uint8_t(kills >> (8 * i));
    }
    return frame(0xC1, body);
}

Bytes quest_reward_frame(std::uint16_t id, std::uint8_t kind, std::uint8_t amount) {
    // The id high byte first, as every object id: the client's reading of the hero's 02 00 gives 2.
    return frame(0xC1, {0xA3, std::uint8_t(id >> 8), std::uint8_t(id), kind, amount});
}

std::uint8_t QuestPlay::group(std::uint8_t quest) const {
    // Rounds down to the first quest of its group of four: quest 5 gives 4, so quests 4 to 7 are
    // packed as in quest_states_frame(). Quests past the end of states_ count as 0.
    const std::size_t i = quest & 0xFC;
    std::uint8_t m = 0;
    for (std::size_t k = 0; k < 4; ++k)
        if (i + k < states_.size()) m = std::uint8_t(m | (states_[i + k] & 3) << (2 * k));
    return m;
}

std::optional<Answer> QuestPlay::answer(const Bytes& f, Stock& stock) {
    if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x30 && std::uint16_t(f[3] << 8 | f[4]) == WORLD_SEVINA.id)
        return Answer{{quest_talk_frame(0, group(0))}};
    if (f.size() >= 3 && f[0] == 0xC1 && f[1] == 0x03 && f[2] == 0xA0) return Answer{{quest_states_frame(states_)}};
    if (f.size() < 5 || f[0] != 0xC1 || f[2] != 0xA2) return std::nullopt;
    const std::uint8_t q = f[3];
    // Only quest 0 can be taken; group() copes with any number, so the refusal needs no range
    // check.
    if (q != 0) return Answer{{quest_set_frame(q, 1, group(q))}};
    if (states_[0] == COMPLETE) return Answer{{quest_set_frame(q, 1, group(q))}};
    if (states_[0] == ACTIVE) {
        if (kills_ < WORLD_QUEST_KILLS) return Answer{{quest_set_frame(q, 1, group(q))}};
        // Set before the answer is built, as group(q) must already carry the new state.
        states_[0] = COMPLETE;
        return Answer{{quest_set_frame(q, 0, group(q)), quest_reward_frame(WORLD_HERO_ID, POINTS_REWARD, WORLD_QUEST_POINTS)}};
    }
    // Checked before anything changes; exactly the asked sum is enough and leaves 0.
    if (stock.zen() < WORLD_QUEST_ZEN) return Answer{{quest_set_frame(q, 1, group(q))}};
    stock.set_zen(stock.zen() - WORLD_QUEST_ZEN);
    states_[0] = ACTIVE;
    kills_ = 0;
    return Answer{{quest_set_frame(q, 0, group(q)), stock.zen_frame(), quest_kills_frame(q, WORLD_QUEST_PREY, 0)}};
}

void QuestPlay::killed(std::uint16_t number, std::vector<Bytes>& out) {
    // Kills before the quest is taken or beyond the needed number are neither counted nor
    // reported. Reaching the number does not complete the quest; that waits for the next set-quest
    // request.
    if (number != WORLD_QUEST_PREY || states_[0] != ACTIVE || kills_ >= WORLD_QUEST_KILLS) return;
    ++kills_;
    out.push_back(quest_kills_frame(0, number, kills_));
}

}  // namespace testserver
