// The hero's party as other modules read it: party::Party with its members as the server
// lists them, party::Rules (the party's money and join rules, a join request announced in
// words), party::Settings (the hero's own party preferences, per character, with their file
// form), the party list's hovered card and the card-to-target rule that skill aiming uses.
// The party plug-in (party/plugin.hpp) fills them from the server.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vocab/actors/actor.hpp"
#include "vocab/hud/corner.hpp"

namespace party {

// The key the client gives the hero wherever players are keyed by object id.
inline constexpr std::uint16_t HERO_KEY = 512;

// [SECTION] The party

// One member, as the last member-list frame gave it.
struct Member {
    std::string name;            // at most 10 bytes as sent
    std::uint32_t life = 0;      // as listed; life frames leave it alone
    std::uint32_t max_life = 0;
    std::uint8_t slot = 0;       // the server's number for the member; leave and life frames use it
    std::uint8_t map = 0;        // refreshed only by a member list
    std::uint8_t x = 0, y = 0;   // tile, refreshed only by a member list
    std::uint8_t share = 0;      // life in tenths, 0..10; also refreshed by life frames
    friend bool operator==(const Member&, const Member&) = default;
};

// Resource: the current party in the server's order, the leader first; empty out of a party.
struct Party {
    std::vector<Member> members;

    std::size_t count() const { return members.size(); }
    // The hero leads: a party whose first member has exactly the hero's name.
    bool led_by(std::string_view hero) const { return !members.empty() && members.front().name == hero; }
    // The first member with exactly this name; null when none.
    const Member* find(std::string_view name) const;
    friend bool operator==(const Party&, const Party&) = default;
};

// Resource: what the server last announced about the party.
struct Rules {
    std::optional<std::string> joiner;             // announced join request, until the next request frame
    std::optional<std::string> joiner_level_text;  // "level 150 Elf", ready to show
    std::optional<std::uint16_t> joiner_level;     // absent when the announced level is no number
    bool zen_shared = false;                       // false: the picker keeps the money
    bool join_requests = false;                    // the party takes join requests
    friend bool operator==(const Rules&, const Rules&) = default;
};

// [SECTION] The hero's preferences

// How requests are answered on the player's behalf.
enum class AcceptMode : std::uint8_t {
    Ask = 0,      // always ask the player
    Anyone = 1,   // accept
    Friends = 2,  // accept friends and guild mates, ask about others
};
// "ask", "anyone", "friends".
std::string_view word(AcceptMode mode);
// Ask -> Anyone -> Friends -> Ask.
AcceptMode next(AcceptMode mode);

// Resource: the hero's party preferences, loaded per character.
struct Settings {
    std::string owner;               // the character whose preferences these are; empty until loaded
    std::uint16_t min_level = 0;     // lowest level accepted automatically; 0: no bound
    std::uint16_t max_level = 0;     // highest; 0: no bound; otherwise never below min_level
    bool zen_shared = false;         // preferred money rule when the hero leads
    bool join_requests = false;      // preferred join rule when the hero leads
    AcceptMode requests = AcceptMode::Ask;  // join requests to the hero's party
    AcceptMode invites = AcceptMode::Ask;   // invitations into other parties

    // "party-{name}.txt", the name kept to ASCII letters, digits and "_", every other byte
    // written as "-" and two hexadecimal digits, so no name leaves the user folder and two
    // names never share a file.
    static std::string file_name(std::string_view name);
    // The preferences file of that character in the user folder.
    static std::filesystem::path path(std::string_view name);
    // Applies "key=value" pieces (separated by spaces and line feeds) to the fields whose keys
    // appear; afterwards a set maximum below the minimum is raised to it. Returns the pieces
    // that could not be read as they should (no "=", a value of the wrong kind), for a warning.
    std::vector<std::string> read(std::string_view text);
    // The six "key=value" pairs in file order with `between` between them.
    std::string pairs(std::string_view between = " ") const;
    // The file's text: the six pairs, one a line, each ending with a line feed.
    std::string file_text() const;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// [SECTION] The party list

// Resource: the party-list card under the pointer, by member index.
struct ListHover {
    std::optional<std::size_t> index;
    friend bool operator==(const ListHover&, const ListHover&) = default;
};

// Message: in phone mode a tap on a card picks that member for the support skills
// (skills::support_pick).
struct SupportPick {
    std::uint16_t id = 0;  // the member's object id
    float at = 0;          // game seconds of the tap
};

// The first actor with exactly this name that is a player (no monster number) and not dead.
template <class Actors>
const actors::Actor* living_player(const Actors& in_view, std::string_view name) {
    for (const actors::Actor& a : in_view)
        if (a.name == name && !a.kind && !a.dead) return &a;
    return nullptr;
}

// Where the list stands on a desktop screen, in virtual units: at the top, left of the docked
// windows and every obstacle in its rows; lower down, below the top-left HUD, when that leaves
// no room up there; and smaller, never off the left edge nor under a window, when the windows
// leave less than a card's width beside them; not at all where they leave less than half a
// card (a full-screen window covers it). The party list is placed by it and the sidebar keeps
// its strip below it.
struct ListSpot {
    float x0 = 0, y0 = 0;    // the top-left corner
    float fit = 1;           // the cards' size: 1 whole, less where the room beside the windows is narrow
    std::size_t cards = 0;
    bool shown = true;       // false: a window covers the list's place, the list hides
    float right() const;     // what stops the list on its right: the cards' right end and their gap
    float bottom() const;    // the last card's foot and its gap
};
// `right`: where the docked windows begin; `obstacles`: rectangles (x0, y0, x1, y1) in the way;
// `corner`: the top-left column's foot, under which the buff row stands beside wide windows.
ListSpot list_spot(float right, std::span<const std::array<float, 4>> obstacles, std::size_t members,
                   hud::CornerBottom corner);

// What aiming at a party-list card finds.
struct NoCard {
    friend bool operator==(const NoCard&, const NoCard&) = default;
};
struct OutOfSight {
    friend bool operator==(const OutOfSight&, const OutOfSight&) = default;
};
using CardTarget = std::variant<NoCard, OutOfSight, std::uint16_t>;  // the key: 512 for the hero

// The target of the card under the pointer: none without a card or past the members; the
// hero's own card 512; another member the id of the living player of that name in view.
template <class Actors>
CardTarget card_target(std::optional<std::size_t> hovered, const Party& party, std::string_view hero,
                       const Actors& in_view) {
    if (!hovered || *hovered >= party.members.size()) return NoCard{};
    const Member& m = party.members[*hovered];
    if (m.name == hero) return HERO_KEY;
    if (const actors::Actor* a = living_player(in_view, m.name)) return a->id;
    return OutOfSight{};
}

}  // namespace party
