// What the phone keys and the touch scheme exchange with the fan menu: the fan key's tap,
// a held finger and its lift, and the look of the fan's phone key (fan::Face). The fan's
// plug-in (fan/plugin.hpp) registers them.
#pragma once

#include <glm/vec2.hpp>

#include <string_view>

namespace fan {

// Message: the fan's phone key was tapped (`chat` false) or the Chat key held (`chat` true).
struct Press {
    bool chat = false;
};
// Message: a finger rests at this point (logical pixels).
struct Held {
    glm::vec2 pos{0};
};
// Message: a held finger went up at this point (logical pixels).
struct Lifted {
    glm::vec2 pos{0};
};

// Resource: how the fan's phone key is drawn.
struct Face {
    std::string_view name;  // "more", "look", "party" or "trade"; empty until the fan first runs
    bool lit = false;       // highlighted
    friend constexpr bool operator==(const Face&, const Face&) = default;
};

}  // namespace fan
