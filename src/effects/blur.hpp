// effects::Blur: the motion-blur trail of a character's swung weapon, a ring of blade positions
// that the looks of the equipment lay and the sprite batches draw as one additive strip.
#pragma once

#include <array>
#include <string_view>

#include <glm/vec3.hpp>

#include "effects/records.hpp"

namespace effects {

// Component of a character. Points are in the map root's frame.
struct Blur {
    Ring<std::array<glm::vec3, 2>> trail;  // newest first: the two ends of the blade at one moment
    std::string_view texture;              // static data-folder path
    glm::vec3 colour{1.0f};
};

}  // namespace effects
