// The stage of a headless effect app, for tests and benchmarks: the asset stores, the world's
// frame lights, the screen, the map (its root entity spawned), the hero and the orbit camera;
// the effect plug-in added last.
#pragma once

#include <chrono>

#include "assets/cache.hpp"
#include "assets/loader.hpp"
#include "effects/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "world/light.hpp"

namespace fx_test {

struct Stage {
    engine::ecs::Entity root, hero, camera;
};

// The app stepped `step` a frame (40 ms: one effect tick) in `screen`, on `map`.
inline Stage stage(engine::App& app, login::Screen screen, world::Map map, glm::vec3 hero,
                   engine::render::Transform camera, std::chrono::milliseconds step = std::chrono::milliseconds(40)) {
    using engine::render::GlobalTransform;
    using engine::render::Transform;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(step));
    app.insert_state(screen);
    app.init_resource<assets::Meshes>();
    app.init_resource<assets::Materials>();
    app.init_resource<assets::Images>();
    app.init_resource<assets::Cache>();
    app.init_resource<world::TerrainLights>();
    Stage s;
    s.root = app.world().spawn(Transform{}, GlobalTransform{});
    map.root = s.root;
    app.insert_resource(std::move(map));
    s.hero = app.world().spawn(player::Player{}, Transform::from_translation(hero), engine::ecs::ChildOf{s.root});
    s.camera = app.world().spawn(player::OrbitCam{}, camera, GlobalTransform{camera.matrix()});
    app.add_plugins(effects::EffectsPlugin{});
    return s;
}

}  // namespace fx_test
