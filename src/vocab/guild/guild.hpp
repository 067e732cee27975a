// guild::Guild, the client's knowledge of guilds, so far the part other modules ask about:
// the hero's guild and role, the guild of each player in view and the hero's member list,
// with the guild-mate question the party asks. The guild's plug-in is still a stand-in
// (main_plugins.hpp), so nothing fills it yet and readers find it absent or empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/text.hpp"

namespace guild {

// Roles are one byte: 128 guild master, 64 assistant master, 32 battle master, else a member.
struct Place {
    std::uint32_t number = 0;  // the guild
    std::uint8_t role = 0;
    friend bool operator==(const Place&, const Place&) = default;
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
    std::string rival;             // the rival guild's name; empty when none
    std::vector<Member> members;   // in role order
    std::uint32_t score = 0;
    bool ok = false;               // the list's result byte was not zero
};

// Resource, which may be absent.
struct Guild {
    std::optional<Place> own;                         // the hero's guild; none while guildless
    std::unordered_map<std::uint16_t, Place> assigned;  // players in view by object key
    List list;

    // A guild mate of the hero: never while guildless; the player in view under `key` in the
    // hero's guild; else a member-list row of that name, ASCII letters compared without case.
    bool mate(std::uint16_t key, std::string_view name) const {
        if (!own) return false;
        if (const auto it = assigned.find(key); it != assigned.end() && it->second.number == own->number) return true;
        for (const Member& m : list.members)
            if (text::iequal_ascii(m.name, name)) return true;
        return false;
    }
};

}  // namespace guild
