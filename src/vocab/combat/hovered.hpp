// The actor under the pointer, which fighting keeps (combat::hover); read by the name tags, the
// target bar and the problem report. Header-only.
#pragma once

#include <optional>

#include "engine/ecs/entity.hpp"

namespace combat {

// Resource.
struct Hovered {
    std::optional<engine::ecs::Entity> actor;
};

}  // namespace combat
