// friends::Messenger, the friend list as the friends' window keeps it (its plug-in is still a
// stand-in, so nothing fills it yet): every friend's name and the state byte the server gives,
// in the list's own order. The chat window's sidebar lists them. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace friends {

// A state byte below this is "online" (the value then tells where); 252 to 255 mean offline.
inline constexpr std::uint8_t OFFLINE = 252;

struct Friend {
    std::string name;
    std::uint8_t state = OFFLINE;

    bool online() const { return state < OFFLINE; }
    friend bool operator==(const Friend&, const Friend&) = default;
};

// Resource, which may be absent.
struct Messenger {
    std::vector<Friend> friends;
};

}  // namespace friends
