// effects::Fxs: the system parameter through which effect systems spawn effect entities and
// push scene records: the commands, the asset loader, the current map and the scene.
#pragma once

#include "assets/loader.hpp"
#include "effects/scene.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/mut.hpp"
#include "vocab/world/map.hpp"

namespace effects {

struct Fxs {
    engine::ecs::Commands commands;
    assets::Loader loader;
    const world::Map& map;
    Scene& scene;  // taken through ResMut, so every system that has it marks the scene changed

    static Fxs from_params(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::Res<world::Map> map,
                           engine::ecs::ResMut<Scene> scene) {
        return {commands, loader, map.get(), *scene};
    }
};

}  // namespace effects
