// A headless app with the effect plug-in in the playing screen: a flat map (its root entity),
// the hero, the orbit camera, the asset stores and the world's frame lights, stepped 40 ms (one
// effect tick) a frame. Tests push records into the scene and step frames.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "assets/cache.hpp"
#include "assets/loader.hpp"
#include "effects/plugin.hpp"
#include "effects/scene.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "world/light.hpp"

namespace fx_test {

using engine::ecs::Entity;
using engine::render::GlobalTransform;
using engine::render::Transform;

inline constexpr glm::vec3 HERO_AT{12850, 12850, 0};

struct FxApp : ::testing::Test {
    engine::App app;
    Entity root, hero, camera;

    void SetUp() override { build(login::Screen::Playing); }

    void build(login::Screen screen, std::chrono::milliseconds step = std::chrono::milliseconds(40)) {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(step));
        app.insert_state(screen);
        app.init_resource<assets::Meshes>();
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        app.init_resource<world::TerrainLights>();
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        root = app.world().spawn(Transform{}, GlobalTransform{});
        map.root = root;
        app.insert_resource(std::move(map));
        hero = app.world().spawn(player::Player{}, Transform::from_translation(HERO_AT), engine::ecs::ChildOf{root});
        camera = app.world().spawn(player::OrbitCam{}, Transform{}, GlobalTransform{});
        app.add_plugins(effects::EffectsPlugin{});
    }

    effects::Scene& scene() { return app.world().resource_mut<effects::Scene>().bypass_change_detection(); }
    effects::Buffs& buffs() { return app.world().resource_mut<effects::Buffs>().bypass_change_detection(); }
    const effects::Clock& clock() { return app.world().resource<effects::Clock>(); }
    void event(net::Event e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
};

}  // namespace fx_test
