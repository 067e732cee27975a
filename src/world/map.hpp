// The current map as other modules read it: its number, the entity that parents everything
// drawn for it and its terrain; and the switch that hides the ground. Header-only, so the
// asset code can read the map without linking the world module that builds it.
#pragma once

#include <cstdint>

#include "engine/ecs/entity.hpp"
#include "vorn/terrain.hpp"

namespace world {

// Resource: the current map. Absent until the first map is built.
struct Map {
    std::uint16_t number = 0;
    engine::ecs::Entity root;  // parent of everything drawn for the map
    vorn::Terrain terrain;     // heights laid out 256 x 256, one per 100 units
};

// Resource: while present and true, models cast no shadow (unless their ground is fixed).
struct GroundHidden {
    bool hidden = false;
};

}  // namespace world
