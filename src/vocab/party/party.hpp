// The hero's party as other modules read it (party::Party): its members by name and object id,
// with the map and tile the last member list gave.
// The party plug-in that fills it from the server is still to come; until then nothing
// inserts it and readers find no party. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace party {

struct Member {
    std::string name;
    std::uint16_t id = 0;       // object id; the hero's own is 512
    std::uint8_t map = 0;       // refreshed only by a member list
    std::uint8_t x = 0, y = 0;  // tile, refreshed only by a member list
    bool operator==(const Member&) const = default;
};

// Resource: the current party, empty when the hero is in none.
struct Party {
    std::vector<Member> members;

    std::size_t count() const { return members.size(); }
};

}  // namespace party
