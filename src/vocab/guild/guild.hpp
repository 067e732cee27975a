// guild::Guild, the client's whole knowledge of guilds: the hero's guild and role, the guild of
// each player in view, the guilds seen so far with their alliances and mark pictures, the
// hero's member list, alliance list and notices, the running guild war, and the guild window's
// own fields. Filled by the guild module (src/guild); everything else only calls the read-only
// questions below, which answer for the hero under key 512.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"

namespace guild {

inline constexpr std::uint16_t HERO_KEY = 512;
// Roles are one byte; any other value is an ordinary member.
inline constexpr std::uint8_t MASTER = 128, ASSISTANT = 64, BATTLE_MASTER = 32;

using Picture = engine::asset::Handle<engine::render::Image>;

struct Place {
    std::uint32_t number = 0;  // the guild
    std::uint8_t role = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

// A guild whose info answer arrived.
struct Known {
    std::string name;      // at most 8 bytes as sent
    std::string alliance;  // at most 8 bytes; empty without an alliance
    Picture mark{};        // the 8 x 8 picture of its mark
    friend bool operator==(const Known&, const Known&) = default;
};

// One row of the hero's member list.
struct Member {
    std::string name;  // at most 10 bytes
    bool online = false;
    std::uint8_t index = 0;  // the server's index, 0..127
    std::uint8_t role = 0;
    friend bool operator==(const Member&, const Member&) = default;
};

// The hero's member list as last received.
struct List {
    std::string rival;            // the rival guild's name; empty when none
    std::vector<Member> members;  // in role order
    std::uint32_t score = 0;
    bool ok = false;              // the list's result byte was not zero
    friend bool operator==(const List&, const List&) = default;
};

// A guild of the hero's alliance and rivalry list.
struct Ally {
    std::uint8_t number = 0;
    Picture mark;
    std::string name;
    friend bool operator==(const Ally&, const Ally&) = default;
};

// The running guild war or battle-soccer match.
struct War {
    std::string enemy;
    std::uint8_t ours = 0, theirs = 0;
    bool soccer = false;
    std::uint8_t team = 0;  // as sent
    friend bool operator==(const War&, const War&) = default;
};

struct Asked {
    float at = 0;  // app seconds of the last info request
    std::uint8_t count = 0;
    friend bool operator==(const Asked&, const Asked&) = default;
};

// Name tag colours (linear, out of 255).
struct Plate {
    engine::render::Color text, back;
};
struct PlateSet {
    std::array<std::uint8_t, 4> text, back;
};
inline constexpr PlateSet OWN_PLATE{{200, 255, 0, 255}, {20, 50, 80, 255}};
inline constexpr PlateSet HOSTILE_PLATE{{255, 30, 0, 255}, {0, 0, 0, 255}};
inline constexpr PlateSet OTHER_PLATE{{230, 230, 255, 255}, {10, 30, 50, 255}};

struct Relation {
    bool hostile = false, allied = false;
    friend constexpr bool operator==(const Relation&, const Relation&) = default;
};

struct Tags {
    std::string guild;                    // "[name] role"
    std::optional<std::string> alliance;  // "<alliance> suffix"
    friend bool operator==(const Tags&, const Tags&) = default;
};

struct Siege {
    std::string name, alliance;
    std::uint8_t role = 0;
    friend bool operator==(const Siege&, const Siege&) = default;
};

// Resource.
struct Guild {
    std::optional<Place> own;                           // the hero's guild; none while guildless
    std::unordered_map<std::uint16_t, Place> assigned;  // players in view by object key
    std::unordered_map<std::uint32_t, Known> known;     // by guild number
    std::unordered_map<std::uint32_t, Asked> asked;     // info requests sent
    List list;
    std::vector<Ally> allies;
    std::vector<std::string> notices;  // arrival order; the window shows the last six
    std::string pending_name;          // the name the next security-code request carries
    std::optional<War> war;
    // The guild window's own fields.
    std::optional<std::size_t> picked_member;
    std::optional<std::size_t> picked_ally;
    std::uint8_t tab = 0;  // 0 guild page, 1 members, 2 alliance
    std::size_t scroll = 0;
    std::size_t rank_for = 0;
    bool allies_asked = false;
    friend bool operator==(const Guild&, const Guild&) = default;

    // The guild and role of the player under `key` (512: the hero).
    std::optional<Place> place_of(std::uint16_t key) const;
    const Known* known_of(std::uint32_t number) const;

    std::optional<std::string> guild_name(std::uint16_t key) const;
    // The hero's guild's record; none while guildless or before its info came.
    std::optional<Known> mine() const;
    std::optional<Siege> siege_me() const;
    // The master of a guild that heads its alliance or has none.
    bool siege_king(std::uint16_t key) const;
    // 2 the war enemy's, 1 the hero's guild, else 0.
    std::uint8_t team(std::uint16_t key) const;
    Relation relation(const Known& g) const;
    // A guild mate of the hero: never while guildless; the player in view under `key` in the
    // hero's guild; else a member-list row of that name, ASCII letters compared without case.
    bool mate(std::uint16_t key, std::string_view name) const;
    Plate plate_colors(std::uint16_t key) const;
    std::optional<Tags> tag_lines(std::uint16_t key) const;
    // The hero left or lost the guild; other players' plates stay.
    void forget_mine();
};

// A guild heads its alliance, or has none.
bool heads_alliance(const Known& g);
engine::render::Color plate_colour(const std::array<std::uint8_t, 4>& rgba);

}  // namespace guild
