// The actor under the pointer, which fighting keeps; read by the target bar. Until fighting
// lands nothing writes it and no actor counts as hovered.
#pragma once

#include <optional>

#include "engine/ecs/entity.hpp"

namespace combat {

// Resource.
struct Hovered {
    std::optional<engine::ecs::Entity> actor;
};

}  // namespace combat
