// The ambience at 25 frames a second on its busiest synthetic map: the Revavo flock of 12 fish,
// 80 leaves and the Vadur Uvuror rain of 400 drops with their splashes. BM_AmbienceFrame is a
// whole frame of a headless app with the ambience plug-in (target under 1 ms of CPU);
// BM_BareFrame is the same app without the plug-in, so the difference is the ambience's share.
// "allocs/frame": heap allocations a frame (the ambience's target: none past the bare frame's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "ambience/plugin.hpp"
#include "ambience/systems.hpp"
#include "assets/cache.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "vocab/login/screen.hpp"

// Allocation counting: every plain form of operator new counts (support::ALLOCATIONS).
#include "support/alloc/counting_new.hpp"

namespace {

namespace tf = test_formats;
using engine::render::GlobalTransform;
using engine::render::Transform;

constexpr glm::vec2 HERO_XY{12850, 12850};

struct Data {
    support::TempDir dir{"vorn-ambience-bench"};
    Data() {
        const auto data = dir.path() / "Data";
        const tf::Pic pic = tf::Pic::solid(32, 32, 200, 200, 200);
        tf::write(data / "World8/leaf01.OZJ", tf::ozj(pic));
        for (const char* p : {"World1/rain01.OZT", "World1/rain02.OZT", "World10/rain03.OZT"})
            tf::write(data / p, tf::ozt(pic));
        for (int i = 4; i < 8; ++i)
            tf::write(data / ("Object8/Fish0" + std::to_string(i) + ".bmd"), tf::bmd10(tf::tiny_model()));
        setenv("VORN_DATA", data.c_str(), 1);
    }
};

struct Bench {
    engine::App app;
    explicit Bench(bool ambience) {
        static Data data;
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.insert_state(login::Screen::Playing);
        app.init_resource<assets::Meshes>();
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        app.init_resource<world::TerrainLights>();
        app.insert_resource(menu::Menu{});
        world::Map m;
        m.terrain.height.resize(vorn::CELLS);
        for (std::size_t i = 0; i < vorn::CELLS; ++i) m.terrain.height[i] = float((i % 256) * 3 + (i / 256) % 7);
        m.terrain.attr.assign(vorn::CELLS, 0);
        m.terrain.attr_kept.assign(vorn::CELLS, 0);
        m.number = 7;       // Revavo's flock and leaves
        m.info.world = 10;  // Vadur Uvuror's rain
        m.root = app.world().spawn(Transform{}, GlobalTransform{});
        const engine::ecs::Entity root = m.root;
        const glm::vec3 hero(HERO_XY, m.terrain.height_at(HERO_XY.x, HERO_XY.y));  // on the ground
        app.insert_resource(std::move(m));
        app.world().spawn(player::Player{}, Transform::from_translation(hero), engine::ecs::ChildOf{root});
        const Transform cam = Transform::from_translation(hero + glm::vec3(0, -900, 900));
        app.world().spawn(player::OrbitCam{}, cam, GlobalTransform{cam.matrix()},
                          engine::render::Projection{engine::render::Perspective{0.6f, 1.5f, 10, 5000}});
        if (ambience) app.add_plugins(ambience::AmbiencePlugin{});
        for (int i = 0; i < 60; ++i) app.update();  // spawned, the first splashes thrown
    }
    std::size_t count_of(auto tag) {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& c : app.world().query<const decltype(tag)>()) n += 1;
        return n;
    }
};

void BM_AmbienceFrame(benchmark::State& state) {
    Bench b(true);
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        b.app.world().resource_mut<world::TerrainLights>()->lights.clear();
        allocs += support::allocations_during([&] { b.app.update(); });
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocs) / double(frames);
    state.counters["birds"] = double(b.count_of(ambience::Bird{}));
    state.counters["leaves"] = double(b.count_of(ambience::Leaf{}));
    state.counters["drops"] = double(b.count_of(ambience::Drop{}));
    state.counters["splashes"] = double(b.count_of(ambience::Splash{}));
}
BENCHMARK(BM_AmbienceFrame)->Unit(benchmark::kMicrosecond);

void BM_BareFrame(benchmark::State& state) {
    Bench b(false);
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        allocs += support::allocations_during([&] { b.app.update(); });
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocs) / double(frames);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
