// The head turn of an actor: which bone turns and by how much, as the model posing reads it.
// Header-only: the posing reads it, the actors and the hero set it.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace actors {

// Component on an actor whose model has a head bone.
struct HeadTurn {
    std::uint32_t bone = 0;
    glm::vec2 current{0.0f};  // degrees: yaw (about the model's Z axis), pitch (about its X axis)
    glm::vec2 target{0.0f};   // where `current` is heading
};

}  // namespace actors
