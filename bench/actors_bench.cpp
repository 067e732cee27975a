// 300 actors in view, each walking a long path on a sloped map, for one frame of the actor
// systems: the rule of one frame over every actor (placement, walking, action choice) alone,
// and a whole frame of a headless app with the actors' plug-in (the event intake with no
// events, walking, ring skins, redressing, name-tag housekeeping).
#include <benchmark/benchmark.h>

#include <memory>

#include "vocab/actors/actor.hpp"
#include "actors/plugin.hpp"
#include "actors/rules.hpp"
#include "assets/animated.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "vocab/world/map.hpp"

namespace {

using actors::Actor;
using actors::Tile;
using engine::render::Transform;

constexpr int COUNT = 300;
constexpr int PATH = 200;

// Cells are stored row by row, 256 to a row: the ground climbs 3 per column along x, with a ripple
// of 0 to 6 from row to row. Cell 5140 is column 20, row 20, so its height is 60 + 6 = 66.
world::Map sloped() {
    world::Map m;
    m.terrain.height.resize(vorn::CELLS);
    for (std::size_t i = 0; i < vorn::CELLS; ++i) m.terrain.height[i] = float((i % 256) * 3 + (i / 256) % 7);
    m.terrain.attr.assign(vorn::CELLS, 0);
    return m;
}

// Actor i: a monster or a player (every third), on row 20 + i / 10, walking along x.
Actor walker(int i) {
    Actor a;
    // Ids run from 1 to 300, so no actor gets id 0.
    a.id = std::uint16_t(i + 1);
    a.place_mode = 2;
    // Ten actors share a row: actor 0 stands at (20, 20), actor 299 at (29, 49).
    a.tile = {20 + i % 10, 20 + i / 10};
    if (i % 3 == 0) {
        a.class_ = 2;
        a.look = net::WornSet{};
        a.idle = {1, 7}, a.walk = {15, 8.25f}, a.run = {25, 8.5f};
    } else {
        a.kind = std::uint16_t(i % 2 ? 14 : 26);
        a.idle = {0, 6.25f}, a.walk = {2, 8.5f}, a.run = {2, 8.5f};
    }
    return a;
}

// Starts from the tile the actor has now, so the first step is its neighbour. Steps left over are
// dropped, and x wraps at the map's edge: from x = 100, step 156 lands on 0.
void refill(Actor& a) {
    a.path.clear();
    for (int s = 1; s <= PATH; ++s) a.path.push_back({(a.tile.x + s) % 256, a.tile.y});
}

std::shared_ptr<vorn::Bmd> figure_model() {
    auto m = std::make_shared<vorn::Bmd>();
    m->actions.assign(40, vorn::Action{10, false});
    return m;
}

void BM_WalkRuleFrame(benchmark::State& state) {
    const world::Map map = sloped();
    const auto model = figure_model();
    std::vector<Actor> actors;
    std::vector<Transform> transforms;
    // Index i means the same actor in all three vectors.
    std::vector<assets::Animated> anims(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        actors.push_back(walker(i));
        refill(actors.back());
        const glm::vec2 c = actors::centre_of(actors.back().tile);
        transforms.push_back(Transform::from_translation({c.x, c.y, 0}));
        anims[std::size_t(i)].model = model;
    }
    const actors::WalkEnv env{1.0f / 60, 0, &map, nullptr};
    std::size_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < COUNT; ++i) actors::walk_one(actors[std::size_t(i)], &anims[std::size_t(i)], transforms[std::size_t(i)], env);
        // 2000 frames are about 33 s of game time. Paths are finite, so they are topped up now and
        // then, with the clock stopped to keep the refill out of the result.
        if (++frames % 2000 == 0) {
            state.PauseTiming();
            for (Actor& a : actors) refill(a);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(transforms.data());
    }
    state.counters["actors"] = COUNT;
}

void BM_ActorSystemsFrame(benchmark::State& state) {
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    // Each update advances the game by 1/60 s however long it really took, the same step as in
    // BM_WalkRuleFrame.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::microseconds(16667)));
    world::Map map = sloped();
    map.root = app.world().spawn();
    app.insert_resource(std::move(map));
    app.add_plugins(actors::ActorsPlugin{});
    const auto model = figure_model();
    auto& registry = app.world().resource<actors::Actors>();
    std::vector<engine::ecs::Entity> entities;
    for (int i = 0; i < COUNT; ++i) {
        Actor a = walker(i);
        refill(a);
        const glm::vec2 c = actors::centre_of(a.tile);
        assets::Animated anim;
        anim.model = model;
        // Copied out first, because the spawn below moves from the actor.
        const std::uint16_t id = a.id;
        const auto e = app.world().spawn(std::move(a), Transform::from_translation({c.x, c.y, 0}), std::move(anim));
        // These actors are spawned directly and not by an event, so the id lookup is filled by
        // hand.
        registry.by_id[id] = e;
        entities.push_back(e);
    }
    // One frame before timing starts, so that first-run work isn't measured.
    app.update();
    std::size_t frames = 0;
    for (auto _ : state) {
        app.update();
        if (++frames % 2000 == 0) {
            state.PauseTiming();
            for (auto e : entities) refill(*app.world().get_mut<Actor>(e));
            state.ResumeTiming();
        }
    }
    state.counters["actors"] = COUNT;
}

}  // namespace

// The time shown is for all 300 actors: 30 us would be 0.1 us each.
BENCHMARK(BM_WalkRuleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActorSystemsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
