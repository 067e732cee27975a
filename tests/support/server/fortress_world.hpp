// The small world's fortress-defence event on map 34 (--map 34 puts the hero there): the state
// question (C1 BD 00) starts a battle. Ready, then war with the statue's shield falling, the
// time, Vidazoz, the ballistas' shots, a dark elf's skills and his hiding; a contract asked at an
// altar (C1 BD 03) is made, and a few seconds later the fortress is won, with the hero's rank
// and the hero list, then peace. The chaos machine's bonus question (C1 BD 09) is answered on
// any map. Part of the small world (world.hpp).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

inline constexpr std::uint16_t FORTRESS_MAP = 34;
inline constexpr std::uint8_t FORTRESS_X = 100, FORTRESS_Y = 100;  // where the sample's fortress folder is laid out
// The Wolf Statue (204), the five Wolf Altars (205 to 209) and a dark elf who hides (buff 27).
inline constexpr std::array<Dweller, 7> FORTRESS_NPCS = {{
    {0x0179, 204, 100, 97, "Wolf Statue"},  // the altars themselves are not drawn (their circles are effects)
    {0x0171, 205, 96, 104, "Wolf Altar 1"},
    {0x0172, 206, 98, 106, "Wolf Altar 2"},
    {0x0173, 207, 100, 107, "Wolf Altar 3"},
    {0x0174, 208, 102, 106, "Wolf Altar 4"},
    {0x0175, 209, 104, 104, "Wolf Altar 5"},
    {0x0176, 340, 106, 96, "Dark Elf"},
}};
// The altar bytes at the start: two contracts at altars 1, 2 and 5, altar 3 taken, altar 4 spent.
inline constexpr std::array<std::uint8_t, 5> FORTRESS_ALTARS = {0x02, 0x02, 0x12, 0x00, 0x02};
inline constexpr std::uint8_t FORTRESS_BONUS = 10;   // the chaos machine's bonus, percent
inline constexpr std::int32_t FORTRESS_ELF_SKILL = 42;  // the dark elf's skill, second in his list (action 4)
inline constexpr std::uint32_t FORTRESS_EXP = 123456;  // the hero's experience for the won battle (rank S)

// Frames of the event, for tests.
Bytes fortress_state(std::uint8_t occupation, std::uint8_t state);
Bytes fortress_statue(std::int32_t shield, const std::array<std::uint8_t, 5>& altars);

// With an opening (--fortress-opening: FORTRESS_OPENING): the state question is answered with
// state 2 (the client's opening scene), the battle is readied the opening's length later and fought
// FORTRESS_READY after that, with Vidazoz and a Darez in view striking now and then and the
// altars under their buffs, and it is won by itself FORTRESS_BATTLE into the fight; the end stays.
inline constexpr auto FORTRESS_OPENING = std::chrono::seconds(80), FORTRESS_READY = std::chrono::seconds(12),
                      FORTRESS_BATTLE = std::chrono::seconds(16);
// The Vidazoz (349) and the Darez (341) of the opening's battle, and the skills whose actions
// reach their strikes (first in the Darez's list: action 3; second in Vidazoz's: action 4).
inline constexpr Dweller FORTRESS_VIDAZOZ{0x0177, 349, 104, 94, "Vidazoz"}, FORTRESS_DAREZ{0x0178, 341, 96, 94, "Darez"};
inline constexpr std::int32_t FORTRESS_DAREZ_SKILL = 51, FORTRESS_VIDAZOZ_SKILL = 62;

class FortressPlay {
public:
    FortressPlay() = default;
    // `peace`: without an opening, peace this long after the battle is won (0: never).
    FortressPlay(std::chrono::milliseconds opening, std::chrono::milliseconds peace)
        : opening_for_(opening), peace_after_(peace), opening_(opening.count() > 0) {}
    // The state question, a contract request and the bonus question at `now` of the world's
    // timeline; none for every other frame.
    std::optional<Answer> answer(const Bytes& f, const Spot& at, std::chrono::milliseconds now);
    // The battle's frames due since the state question, while the hero is on the fortress map.
    void tick(std::chrono::milliseconds now, const Spot& at, std::string_view hero, std::vector<Bytes>& out);

private:
    using Clock = std::chrono::steady_clock;
    std::optional<std::chrono::milliseconds> asked_;     // the battle's start, on the world's timeline
    std::optional<std::chrono::milliseconds> contract_;  // when the contract was made
    std::array<std::uint8_t, 5> altars_ = FORTRESS_ALTARS;
    std::size_t beat_ = 0;  // war beats sent (one every 2 s)
    std::optional<std::chrono::milliseconds> ended_at_;
    std::chrono::milliseconds opening_for_{0};
    std::chrono::milliseconds peace_after_{0};
    bool war_ = false, ended_ = false, peace_ = false;
    bool opening_ = false, ready_ = false;

    Clock::duration war_at() const;
};

}  // namespace testserver
