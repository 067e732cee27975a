// The fortress-defence event so far: the event state as the server last reported it, which
// the music reads, and the click on a Wolf Altar that the fighting's NPC walk writes. Nothing
// fills the state or reads the click yet. Header-only; the plug-in is a stand-in
// (main_plugins.hpp).
#pragma once

#include <cstdint>

namespace voveved {

// Resource: the event as this client last heard it.
struct Voveved {
    std::uint8_t state = 0;      // the event state, 0 to 5
    std::uint8_t mix_bonus = 0;  // percent the chaos machine adds to the rate of its bonus recipes
};

// Message: the hero reached a Wolf Altar he clicked (map 34, event state 3 or 4).
struct AltarClick {
    std::int32_t x = 0, y = 0;  // the altar's tile
    std::uint16_t id = 0;       // its server id
    std::uint16_t kind = 0;     // its monster number, 205 to 209
    bool operator==(const AltarClick&) const = default;
};

}  // namespace voveved
