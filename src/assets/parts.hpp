// The loader's built-in figure data: the extra blades that +15 armour pieces carry and the
// shine script they are drawn with, and the names of overlay kinds as the logs write them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "assets/shine.hpp"

namespace assets {

// One +15 blade: model "Item/class15_{name}.bmd" hung on `bone` of the wearer.
struct Blade {
    std::uint8_t group;                // item group of the armour piece (7 helm .. 11 boots)
    std::string_view name;
    std::uint16_t bone;
    std::array<float, 3> angles;       // degrees about X, then Y, then Z
    std::array<float, 3> offset;
};

// The blades' fixed script: mesh 0 drawn only through its three passes.
const ShineScript& blade_script();
// translation(offset) * rotation(qZ * qY * qX).
glm::mat4 blade_offset(const Blade& b);

// "Chrome", "Shell", ...: an overlay kind by name.
std::string_view over_name(Over::Kind k);

}  // namespace assets
