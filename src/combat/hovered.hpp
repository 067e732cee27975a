// The actor under the pointer, which fighting keeps (combat::hover); read by the name tags and
// the target bar.
#pragma once

#include <optional>

#include "engine/ecs/entity.hpp"

namespace combat {

// Resource.
struct Hovered {
    std::optional<engine::ecs::Entity> actor;
};

}  // namespace combat
