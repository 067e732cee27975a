// The looks of 200 actors in view at one effect tick a frame: each holds a weapon with a tip
// look (heliacal swords and Rirevo staffs in turn), wears the Ruin wings (marks and 38 energy
// puffs a tick) and carries the damage buff and the white and green rings' buffs (hand glows
// and ten circling ribbons). BM_Looks times the auras, held-weapon, wing and arrow looks alone
// (target < 1 ms a frame, no allocation: "allocs/frame"); the scene's particles are emptied
// between frames, as drawing and the particle tick would. BM_GearLooks gives the 200 actors a
// +15 full set and a +15 sword in mid-swing instead and times the full-set, +15 and blur looks
// (target under 1.5 ms a frame, no allocation).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "effects/looks/blurs.hpp"
#include "effects/engine/clock.hpp"
#include "effects/engine/scene.hpp"
#include "effects/headless.hpp"
#include "effects/looks/glows.hpp"
#include "effects/looks/looks.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "support/formats/formats.hpp"
#include "vocab/actors/actor.hpp"
#include "vorn/bmd.hpp"

// [SECTION] Allocation counting: every plain form of operator new counts (support::ALLOCATIONS).
#include "support/alloc/counting_new.hpp"

namespace {

namespace tf = test_formats;
using engine::render::Transform;

constexpr int ACTORS = 200;
constexpr int SETTLE = 150;  // past the aura bands' one-time diagnostic at 125 ticks
constexpr glm::vec3 HERO{12800, 12800, 0};

std::shared_ptr<const vorn::Bmd> skeleton(std::int16_t bones) {
    tf::Model m = tf::tiny_model(2);
    m.bones.assign(std::size_t(bones), m.bones[0]);
    for (std::size_t b = 1; b < m.bones.size(); ++b) {
        m.bones[b].parent = 0;
        for (auto& keys : m.bones[b].keys)
            for (auto& k : keys) k.position = {float(b % 8) * 12, float(b / 8) * 6, float(b) * 3};
    }
    return std::make_shared<const vorn::Bmd>(*vorn::Bmd::parse(tf::bmd10(m)));
}

void populate(engine::App& app, engine::ecs::Entity root) {
    const auto body = skeleton(48), wing = skeleton(64);
    actors::Actors ids;
    effects::Buffs& buffs = app.world().resource_mut<effects::Buffs>().bypass_change_detection();
    for (int i = 0; i < ACTORS; ++i) {
        assets::Animated a;
        a.model = body;
        a.action = 1;
        a.frame = float(i % 2);
        assets::Part part;
        part.model = wing;
        part.bone = 47;
        part.own_skeleton = true;
        part.shine = assets::Shine::make(12, 39, 0, false, false);
        a.parts.push_back({part, {}});
        const glm::vec3 at = HERO + glm::vec3(float(i % 20) * 100 - 1000, float(i / 20) * 100 - 500, 0);
        const std::uint16_t id = std::uint16_t(0x100 + i);
        actors::Actor actor;
        actor.id = id;
        const engine::ecs::Entity e =
            app.world().spawn(Transform::from_translation(at), std::move(a), actor, engine::ecs::ChildOf{root});
        effects::Held h;
        h.bone = 33;
        h.rest.assign(10, glm::mat4(1.0f));
        h.group = i % 2 ? 5 : 0;
        h.index = i % 2 ? 11 : 12;
        app.world().spawn(std::move(h), engine::ecs::ChildOf{e});
        ids.by_id[id] = e;
        buffs.lists[id] = {1, 2, 4};
    }
    app.insert_resource(std::move(ids));
}

void BM_Looks(benchmark::State& state) {
    engine::App app;
    world::Map map;
    map.terrain.height.assign(vorn::CELLS, 0.0f);
    // On the login screen the plug-in's own chain waits; the looks run in the schedule below.
    const fx_test::Stage s = fx_test::stage(app, login::Screen::Login, std::move(map), HERO, Transform{});
    populate(app, s.root);
    engine::ecs::Schedule looks(engine::ecs::ScheduleLabel{"looks"});
    looks.add(engine::ecs::chain(effects::clock, effects::auras, effects::held_sprites, effects::wing_fx,
                                 effects::arrow_looks));
    engine::ecs::World& w = app.world();
    const auto empty = [&] {
        effects::Scene& scene = w.resource_mut<effects::Scene>().bypass_change_detection();
        scene.particles.clear();
    };
    for (int i = 0; i < SETTLE; ++i) {
        app.update();
        looks.run(w);
        empty();
    }
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.update();  // the clock's frame time
        empty();
        state.ResumeTiming();
        allocs += support::allocations_during([&] { looks.run(w); });
        ++frames;
    }
    const auto& scene = w.resource<effects::Scene>();
    state.counters["allocs/frame"] = double(allocs) / double(frames);
    state.counters["particles"] = double(scene.particles.size());
    state.counters["ribbons"] = double(scene.joints.size());
}
BENCHMARK(BM_Looks)->Unit(benchmark::kMillisecond);

void BM_GearLooks(benchmark::State& state) {
    engine::App app;
    world::Map map;
    map.terrain.height.assign(vorn::CELLS, 0.0f);
    const fx_test::Stage s = fx_test::stage(app, login::Screen::Login, std::move(map), HERO, Transform{});
    const auto body = skeleton(48);
    net::WornSet gear{};
    gear[0] = net::Worn{5, 0, 15};
    for (std::size_t slot = 2; slot <= 6; ++slot) gear[slot] = net::Worn{10, std::uint8_t(5 + slot), 15};
    for (int i = 0; i < ACTORS; ++i) {
        assets::Animated a;
        a.model = body;
        a.action = 39;
        a.speed = 10;
        a.frame = 3 + float(i % 4);
        actors::Actor actor;
        actor.id = std::uint16_t(0x100 + i);
        actor.class_ = 2;
        actor.look = gear;
        const glm::vec3 at = HERO + glm::vec3(float(i % 20) * 100 - 1000, float(i / 20) * 100 - 500, 0);
        app.world().spawn(Transform::from_translation(at), std::move(a), std::move(actor), engine::ecs::ChildOf{s.root});
    }
    engine::ecs::Schedule looks(engine::ecs::ScheduleLabel{"gear looks"});
    looks.add(engine::ecs::chain(effects::clock, effects::full_sets, effects::grade15, effects::blurs));
    engine::ecs::World& w = app.world();
    // The ribbons end as the joint tick ends them (it is not in this chain), so their trails'
    // room goes back to the scene for the next ones.
    const auto empty = [&] {
        effects::Scene& scene = w.resource_mut<effects::Scene>().bypass_change_detection();
        scene.particles.clear();
        for (effects::Joint& j : scene.joints) {
            j.life = -1;
            j.drawn = true;
        }
        scene.remove_finished();
    };
    for (int i = 0; i < SETTLE; ++i) {
        app.update();
        looks.run(w);
        empty();
    }
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.update();
        empty();
        // The swings go on: every frame a tick further, wrapping before the ribbon's action ends.
        for (auto an : w.query<engine::ecs::Mut<assets::Animated>>()) an->frame = 3 + std::fmod(an->frame - 2.6f, 4.0f);
        state.ResumeTiming();
        allocs += support::allocations_during([&] { looks.run(w); });
        ++frames;
    }
    const auto& scene = w.resource<effects::Scene>();
    state.counters["allocs/frame"] = double(allocs) / double(frames);
    state.counters["particles"] = double(scene.particles.size());
    std::size_t blurs = 0;
    for (const effects::Blur& b : w.query<const effects::Blur>()) blurs += !b.trail.empty();
    state.counters["ribbons"] = double(blurs);
}
BENCHMARK(BM_GearLooks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
