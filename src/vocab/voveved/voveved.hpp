// The fortress-defence event on map 34 as the server last reported it (voveved::Voveved), which
// the music, the chaos machine, the world-map window and the fighting read, and the click on a
// Wolf Altar that the fighting's NPC walk writes. Only the module voveved (src/voveved) writes
// the state. Header-only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voveved {

inline constexpr std::uint16_t MAP = 34;  // the fortress map

// One entry of the hero list (sub-code 8).
struct Hero {
    std::string name;  // at most 10 bytes on the wire
    std::uint32_t score = 0;
    std::uint8_t rank = 0;
    std::uint8_t class_ = 0;
    bool operator==(const Hero&) const = default;
};

// The last time report (sub-code 4).
struct Timer {
    std::uint32_t minutes = 0;  // hours x 60 + minutes
    std::uint8_t repeats = 0;   // reports in a row with the same minutes, saturating at 255
    float at = 0;               // app seconds of the last report
    bool operator==(const Timer&) const = default;
};

// A contract at an altar: the altar's server id and its tile.
struct Contract {
    std::uint16_t altar = 0;
    std::int32_t x = 0, y = 0;
    bool operator==(const Contract&) const = default;
};

// The hero's ranking after the battle (sub-code 7).
struct Rank {
    std::uint8_t rank = 0;  // 0 D, 1 C, 2 B, 3 A, 4 S
    std::uint32_t exp = 0;
    bool operator==(const Rank&) const = default;
};

// Resource: the event as this client last heard it. Times "at" are the app clock's seconds.
struct Voveved {
    std::uint8_t state = 0;      // the event state: 0-2 before, 3 ready, 4 battle, 5 end
    std::uint8_t chaos_bonus = 0;  // the chaos machine's success bonus, percent (sub-code 9)
    std::uint8_t occupation = 0; // 0 peace (held), 1 occupied (the monsters hold it), 2 war
    std::vector<Hero> heroes;    // the last hero list, at most 5
    std::optional<Timer> timer;
    std::optional<Contract> pending;   // asked for, not answered yet
    std::optional<Contract> contract;  // held while the hero kneels on the altar's tile
    std::uint8_t result = 2;           // 0 lost, 1 won, 2 none
    float result_at = 0;               // app seconds when result became 0 or 1
    std::optional<Rank> our_rank;
    bool asked = false;                // the state question went out for asked_map
    std::uint16_t asked_map = 0;
    std::int32_t shield = 0;           // the wolf statue's shield, percent
    std::int32_t vidazoz = -1;         // Vidazoz's life, percent; -1 until reported
    bool walk_applied = false;         // the walk map of walk_occupation is in place
    std::uint8_t walk_occupation = 0;
    std::uint8_t altars[5] = {};       // per altar 1-5: high nibble its state, low nibble contracts left
    std::uint8_t dark_elves = 0;
};

// Message: the hero reached a Wolf Altar he clicked (map 34, event state 3 or 4).
struct AltarClick {
    std::int32_t x = 0, y = 0;  // the altar's tile
    std::uint16_t id = 0;       // its server id
    std::uint16_t kind = 0;     // its monster number, 205 to 209
    bool operator==(const AltarClick&) const = default;
};

}  // namespace voveved
