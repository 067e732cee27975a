// The game master's chosen look (gm::Skin): the console sets it, the hero's dressing reads it.
// Header-only.
#pragma once

#include <cstdint>
#include <optional>

namespace gm {

// Resource: the monster number the hero is drawn as on this client (none: as itself).
struct Skin {
    std::optional<std::uint16_t> monster;
    friend bool operator==(const Skin&, const Skin&) = default;
};

}  // namespace gm
