// hud::WorldText: a UI node that floats over a world entity (speech balloons, world texts).
// The HUD places such nodes every frame.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ecs/entity.hpp"

namespace hud {

struct WorldText {
    engine::ecs::Entity follow;  // the entity to float over
    float height = 0;            // anchor height above it
    glm::vec2 offset{0, 0};      // virtual pixels
    float extra = 0;             // a further value the HUD reads
};

}  // namespace hud
