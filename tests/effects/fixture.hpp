// A headless app with the effect plug-in in the playing screen on a flat map (headless.hpp),
// stepped 40 ms (one effect tick) a frame. Tests push records into the scene and step frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "effects/engine/fx.hpp"
#include "effects/engine/scene.hpp"
#include "effects/headless.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/online/online.hpp"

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
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        const Stage s = stage(app, screen, std::move(map), HERO_AT, Transform{}, step);
        root = s.root, hero = s.hero, camera = s.camera;
    }

    effects::Scene& scene() { return app.world().resource_mut<effects::Scene>().bypass_change_detection(); }
    effects::Buffs& buffs() { return app.world().resource_mut<effects::Buffs>().bypass_change_detection(); }
    const effects::Clock& clock() { return app.world().resource<effects::Clock>(); }
    void event(net::Event e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
};

// The effect kinds' tests: records spawned straight into the world, counted by kind and by
// the sprites their ticks push.
struct KindsApp : FxApp {
    void SetUp() override {
        FxApp::SetUp();
        app.update();  // the first frame has no time, so no tick
    }
    Entity spawn(effects::FxKind kind, std::int32_t life, glm::vec3 pos, std::optional<Entity> target = std::nullopt,
                 std::optional<Entity> model = std::nullopt, glm::vec3 dir = {0, -1, 0}) {
        effects::Fx fx{std::move(kind), target, model, life};
        fx.pos = pos;
        fx.dir = dir;
        return app.world().spawn(std::move(fx), Transform::from_translation(pos));
    }
    template <class K>
    int count() {
        int n = 0;
        for (const effects::Fx& f : app.world().query<const effects::Fx>()) n += std::holds_alternative<K>(f.kind);
        return n;
    }
    template <class K>
    std::vector<const effects::Fx*> all() {
        std::vector<const effects::Fx*> out;
        for (const effects::Fx& f : app.world().query<const effects::Fx>())
            if (std::holds_alternative<K>(f.kind)) out.push_back(&f);
        return out;
    }
    int sprites(std::string_view texture) {
        return int(std::ranges::count_if(scene().particles,
                                         [&](const effects::Particle& p) { return p.texture == texture; }));
    }
    // The scene holding only `filler` long-lived sprites, so a tick meets a full or nearly full scene.
    void crowd(std::size_t filler) {
        effects::Particle still;
        still.texture = "Effect/filler.OZJ";
        still.life = 100;
        still.size = 1;
        scene().particles.assign(filler, still);
    }
};

}  // namespace fx_test
