// effects::Blur: the motion-blur ribbon of a character's swung weapon, on an entity of its own
// (one per swinging character): a ring of blade edges that effects::blurs lays and the sprite
// batches draw as one additive strip.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <glm/vec3.hpp>

#include "effects/engine/records.hpp"
#include "engine/ecs/entity.hpp"

namespace effects {

// Most blade edges a ribbon keeps.
inline constexpr std::size_t BLUR_SAMPLES = 30;

// Component. Points are in the map root's frame.
struct Blur {
    Ring<std::array<glm::vec3, 2>> trail;  // newest first: the two edges of the blade at one moment
    engine::ecs::Entity owner = engine::ecs::Entity::null();
    std::string_view texture;              // static data-folder path
    glm::vec3 colour{1.0f};
    std::size_t action = 0;                // the owner's action at the last sampling
    float last_frame = 0;                  // and its animation frame
};

}  // namespace effects
