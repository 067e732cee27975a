// world::WorldPlugin: the map loaded at start-up and switched on the server's word, its ground,
// objects, light, water and screens. The types other modules read are in vocab/world/.
#pragma once

#include "engine/app/fwd.hpp"

namespace world {

struct WorldPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace world
