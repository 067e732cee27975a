// Benchmarks of map loading: a synthetic 256 x 256 map (heights, light, two tile layers with
// their alpha, attributes, server walk map) loaded and built into its ground meshes, and the
// pieces on their own. The "draw_calls" counter is the number of ground meshes (one per square
// piece of the map that a tile texture's layer covers; the renderer draws only those in view).
//   BM_LoadWorld      the whole load_world: files, walk map, shading, raised cells, ground (target < 100 ms)
//   BM_GroundBatches  cutting the grid into its batches' pieces, from the loaded terrain ("batches": one per
//                     tile texture and layer)
//   BM_ShadeLight     the per-corner slope shading of 65,536 light entries (a flat loop, no allocation),
//                     each round on a fresh copy of the light (copy included) so values never underflow;
//                     the normal sum is the bench map's own
//   BM_BuildObjects   build_world of a flat map with 3,000 objects of 20 models (2 meshes each over 8
//                     textures): object list, lamps, seats and the object walk with its static batches,
//                     ground included (target < 300 ms); "draw_calls" counts the static batch meshes,
//                     "materials" their distinct materials (target: draw_calls <= materials)
//   BM_ObjectFrame    one frame of that map drawn on a 64 x 64 offscreen target: systems and draw
//                     submission (target < 4 ms); /0 with the ground hidden, /1 with it. Mesa's
//                     software renderer shades vertices on the calling thread, so the figure
//                     includes the vertex work of every drawn vertex (the objects' 432,000 corners are
//                     156,000 distinct vertices in the indexed batches; the ground adds about 0.4 million)
//   BM_SceneryFrame   one frame of the map's living scenery: 50,000 grass blades (the blocks near the hero
//                     swayed and relit: "swayed_vertices", with 120 cells of frame light), 450 cloud sprites of Vazeri's
//                     emitters turned and faded, and every kind of emitter placed (puffers, sparklers,
//                     flame spots, bubblers, glints; the world only places them, the fire module runs
//                     them). Times the world's per-frame systems alone (target < 3 ms); "allocs" is the
//                     heap allocations per frame after a first second of 60 frames (target 0), counted by
//                     the replaced operator new below
//   BM_AnimatedFrame  one frame of 200 animated objects of 10 models (4 bones, 96 triangles, a 20-key
//                     action) around the hero: the shared sets' ticks and re-posing, the waking of the
//                     parts and the moving looks, with the headless app's own systems (target with the
//                     grass and emitters < 3 ms); "allocs" counts heap allocations per frame after
//                     the first second (target 0)
//   BM_FrameLightPass one rebuild of the ground's light passes over the 256 x 256 ground (target < 2 ms)
//   BM_RelitObjects   one frame of lamps, ground light, object passes and relit batches on the
//                     3,000-object map with 60 flickering lamps (target < 2 ms); both count heap
//                     allocations per frame ("allocs", target 0)

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <set>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ecs/schedule.hpp"
#include "engine/time/time.hpp"
#include "support/formats/formats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "world/clouds.hpp"
#include "world/emitters.hpp"
#include "world/grass.hpp"
#include "world/ground.hpp"
#include "world/light.hpp"
#include "world/load.hpp"
#include "world/objects.hpp"
#include "world/systems.hpp"
#include "assets/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"

// [SECTION] Allocation counting: every plain form of operator new counts (support::ALLOCATIONS).

#include "support/alloc/counting_new.hpp"

using support::ALLOCATIONS;

namespace {

namespace tf = test_formats;

// Builds the map of `info` into `w`, as the loading screen does, and inserts it; false when it
// did not load.
bool load_map(engine::ecs::World& w, const worlds::WorldInfo& info) {
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands commands(w, queue);
    auto loader = assets::Loader{w.resource<assets::Meshes>(), w.resource<assets::Materials>(),
                                 w.resource<assets::Images>(), w.resource<assets::Cache>()};
    const auto root = world::spawn_root(commands);
    world::NormalSum normals;
    auto map = world::load_world(commands, loader, normals, root, info, world::LIGHT);
    queue.apply(w);
    if (!map) return false;
    w.insert_resource(std::move(*map));
    return true;
}

// Points the data, overlay and user folders at a bench's own folder. Every bench points them
// at its folder before it loads anything, so no bench reads another's data whatever the order.
void point_at(const tf::TempDir& root) {
    setenv("VORN_DATA", (root / "Data").c_str(), 1);
    setenv("VORN_OVERLAY", (root / "Overlay").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
}

// A data folder with World1 (map 0) filled in every plane, its tile textures and walk map.
struct Data {
    tf::TempDir root{"vorn-world-bench"};
    Data() {
        point_at(root);
        std::mt19937 rng(21);
        std::uniform_int_distribution<int> h(0, 900), tile(0, 7), a(0, 255);
        const auto folder = root / "Data" / "World1";
        std::vector<std::int32_t> heights(65536);
        tf::Bytes l1(65536), l2(65536), alpha(65536), attr(65536, 0);
        for (std::size_t i = 0; i < 65536; ++i) {
            // Rolling ground, as maps have: smooth slopes with a little noise.
            const double x = double(i % 256), y = double(i / 256);
            heights[i] = std::int32_t(300 + 250 * std::sin(x / 9) * std::cos(y / 13) + h(rng) % 8);
            l1[i] = std::uint8_t(tile(rng));
            l2[i] = i % 3 == 0 ? 255 : std::uint8_t(8 + tile(rng) % 4);
            alpha[i] = (i / 256) % 16 < 8 ? 0 : std::uint8_t(a(rng));
            attr[i] = i % 97 == 0 ? 0x08 : (i % 101 == 0 ? 0x40 : 0);
        }
        tf::write(folder / "TerrainHeight.OZB", tf::height24(heights));
        tf::write(folder / "TerrainLight.OZJ", tf::light(tf::Pic::pattern(256, 256)));
        tf::write(folder / "EncTerrain1.map", tf::map_file(l1, l2, alpha));
        tf::write(folder / "EncTerrain1.att", tf::att_file(tf::att_wide_plain(attr)));
        tf::write(root / "user" / "vorn-client" / "maps" / "Terrain1.att", tf::walk_map(attr));
        for (std::string_view name : worlds::standard_tiles())
            tf::write(folder / fmt::format("{}.OZJ", name), tf::ozj(tf::Pic::pattern(64, 64)));
    }
};

Data& data() {
    static Data d;
    point_at(d.root);
    return d;
}

struct Stores {
    assets::Meshes meshes;
    assets::Materials materials;
    assets::Images images;
    assets::Cache cache;
    assets::Loader loader{meshes, materials, images, cache};
};

void BM_LoadWorld(benchmark::State& state) {
    data();
    const auto info = *worlds::by_map(0);
    Stores stores;  // textures stay cached across loads, as in a run
    std::size_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::ecs::World>();
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(*world, queue);
        const auto root = world->spawn();
        state.ResumeTiming();
        world::NormalSum normals;
        auto map = world::load_world(commands, stores.loader, normals, root, info, world::LIGHT);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        draws = 0;
        stores.meshes.for_each([&](auto, const auto&) { ++draws; });
        std::vector<engine::asset::Handle<engine::render::Mesh>> gone;
        stores.meshes.for_each([&](auto h, const auto&) { gone.push_back(h); });
        for (auto h : gone) (void)stores.meshes.remove(h);
        (void)stores.meshes.take_events();
        (void)stores.materials.take_events();
        queue.apply(*world);
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = double(draws);
}
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GroundBatches(benchmark::State& state) {
    data();
    const auto info = *worlds::by_map(0);
    auto terrain = *vorn::Terrain::load(data().root / "Data" / "World1", 1);
    world::terrain_meshes::Widths widths{};
    for (std::size_t i = 0; i < 14; ++i) widths[i] = 64;
    std::size_t batches = 0, draws = 0, vertices = 0;
    for (auto _ : state) {
        auto cut = world::terrain_meshes::cut(terrain, info, widths);
        batches = cut.size();
        draws = vertices = 0;
        for (const auto& c : cut) {
            draws += c.pieces.size();
            for (const auto& p : c.pieces) vertices += p.positions.size();
        }
        benchmark::DoNotOptimize(cut);
    }
    state.counters["batches"] = double(batches);
    state.counters["draw_calls"] = double(draws);
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_GroundBatches)->Unit(benchmark::kMillisecond);

void BM_ShadeLight(benchmark::State& state) {
    data();
    const auto terrain = *vorn::Terrain::load(data().root / "Data" / "World1", 1);
    const std::vector<glm::vec3> fresh(65536, glm::vec3(0.8f));
    std::vector<glm::vec3> light(65536), sum;
    world::add_terrain_normals(sum, terrain.height);
    for (auto _ : state) {
        std::copy(fresh.begin(), fresh.end(), light.begin());
        benchmark::DoNotOptimize(world::shade_light(light, sum));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_ShadeLight)->Unit(benchmark::kMicrosecond);

// A data folder with World1 flat and white and 3,000 objects of the 20 models of types 0 to 12
// and 20 to 26 (trees and grass), spread over 60 x 50 cells near the map's middle.
struct ObjectData {
    tf::TempDir root{"vorn-world-objects-bench"};
    static constexpr std::size_t OBJECTS = 3000;
    static constexpr std::size_t LAMPS = 60;
    // With lamps: 60 flickering street lamps (type 90) stand among the objects, which relights
    // the objects in their reach.
    explicit ObjectData(bool lamps = false) {
        use();
        const auto folder = root / "Data" / "World1";
        std::vector<std::int32_t> heights(65536, 0);
        tf::Bytes l1(65536, 0), l2(65536, 255), alpha(65536, 0), attr(65536, 0);
        tf::write(folder / "TerrainHeight.OZB", tf::height24(heights));
        tf::write(folder / "TerrainLight.OZJ", tf::light(tf::Pic::solid(256, 256, 200, 200, 200)));
        tf::write(folder / "EncTerrain1.map", tf::map_file(l1, l2, alpha));
        tf::write(folder / "EncTerrain1.att", tf::att_file(tf::att_wide_plain(attr)));
        tf::write(root / "user" / "vorn-client" / "maps" / "Terrain1.att", tf::walk_map(attr));
        for (std::string_view name : worlds::standard_tiles())
            tf::write(folder / fmt::format("{}.OZJ", name), tf::ozj(tf::Pic::pattern(64, 64)));
        for (int t = 0; t < 8; ++t)
            tf::write(root / "Data" / "Object1" / fmt::format("tex{}.OZJ", t), tf::ozj(tf::Pic::pattern(32, 32)));
        std::vector<std::int16_t> types;
        for (std::int16_t t = 0; t <= 12; ++t) types.push_back(t);
        for (std::int16_t t = 20; t <= 26; ++t) types.push_back(t);
        for (std::size_t i = 0; i < types.size(); ++i) {
            tf::Model m = tf::tiny_model();
            const tf::Mesh tri = m.meshes[0];
            m.meshes.clear();
            for (int k = 0; k < 2; ++k) {
                tf::Mesh mesh = tri;
                // A little fan of 24 triangles standing up from the ground.
                mesh.vertices.clear();
                mesh.normals.clear();
                mesh.tris.clear();
                for (int v = 0; v < 26; ++v) {
                    const float a = float(v) * 0.25f;
                    mesh.vertices.push_back({0, {40 * std::cos(a), 40 * std::sin(a), v == 0 ? 150.0f : 0.0f}});
                    mesh.normals.push_back({0, glm::normalize(glm::vec3(std::cos(a), std::sin(a), 0.5f))});
                }
                for (std::int16_t v = 1; v < 25; ++v) {
                    tf::Tri t;
                    t.v[0] = 0, t.v[1] = v, t.v[2] = std::int16_t(v + 1);
                    t.n[0] = 0, t.n[1] = v, t.n[2] = std::int16_t(v + 1);
                    mesh.tris.push_back(t);
                }
                mesh.texture = fmt::format("tex{}.jpg", (i + std::size_t(k) * 3) % 8);
                m.meshes.push_back(mesh);
            }
            const auto name = worlds::object_model(1, types[i]).value();
            tf::write(root / "Data" / name, tf::bmd10(m));
        }
        std::vector<tf::Obj> objs;
        std::mt19937 rng(22);
        std::uniform_real_distribution<float> turn(0, 360);
        for (std::size_t i = 0; i < OBJECTS; ++i)
            objs.push_back({types[i % types.size()],
                            {10000.0f + float(i % 60) * 100.0f, 10000.0f + float(i / 60) * 100.0f, 0.0f},
                            {0, 0, turn(rng)}, 1.0f});
        for (std::size_t i = 0; lamps && i < LAMPS; ++i)
            objs.push_back({90, {10050.0f + float(i % 10) * 600.0f, 10050.0f + float(i / 10) * 800.0f, 0.0f}, {}, 1.0f});
        tf::write(folder / "EncTerrain1.obj", tf::objects_file(3, objs));
    }
    // Points the data folder here (another bench's data may have been made since).
    void use() const { point_at(root); }
};

ObjectData& object_data() {
    static ObjectData d;
    d.use();
    return d;
}

void BM_BuildObjects(benchmark::State& state) {
    object_data();
    const auto info = *worlds::by_map(0);
    Stores stores;
    std::size_t draws = 0, materials = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::ecs::World>();
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(*world, queue);
        const auto root = world->spawn();
        auto terrain = *vorn::Terrain::load(object_data().root / "Data" / "World1", 1);
        state.ResumeTiming();
        auto map = world::build_world(commands, stores.loader, root, info, world::LIGHT, std::move(terrain));
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        queue.apply(*world);
        draws = 0;
        std::set<std::uint64_t> distinct;
        for (auto [mesh, mat] : world->query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d,
                                             engine::ecs::With<world::MapPart>, engine::ecs::Without<world::Ground>>()) {
            ++draws;
            distinct.insert(mat.material.id());
        }
        materials = distinct.size();
        std::vector<engine::asset::Handle<engine::render::Mesh>> gone;
        stores.meshes.for_each([&](auto h, const auto&) { gone.push_back(h); });
        for (auto h : gone) (void)stores.meshes.remove(h);
        (void)stores.meshes.take_events();
        (void)stores.materials.take_events();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = double(draws);
    state.counters["materials"] = double(materials);
    state.counters["objects"] = double(ObjectData::OBJECTS);
}
BENCHMARK(BM_BuildObjects)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ObjectFrame(benchmark::State& state) {
    object_data();
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(64, 64);
    win.visible = false;
    app.add_plugins(engine::window::WindowPlugin{win});
    app.add_plugins(engine::render::RenderPlugin{});
    if (!engine::window::gl_context_current()) {
        state.SkipWithError("no GL context can be created here");
        return;
    }
    app.add_plugins(assets::AssetsPlugin{});
    auto& w = app.world();
    if (!load_map(w, *worlds::by_map(0))) {
        state.SkipWithError("the bench map did not load");
        return;
    }
    engine::render::Camera cam;
    cam.msaa_samples = 1;
    const glm::vec3 middle = world::to_engine({13000, 12500, 0});
    engine::render::Projection lens;
    lens.kind = engine::render::Perspective{.far = 20000.0f};
    // High enough to see the whole field of objects.
    const auto eye = middle + glm::vec3(0, 4500, 4500);
    const auto camera = w.spawn(std::move(cam), engine::render::Camera3d{}, lens, engine::render::Transform::from_translation(eye).looking_at(middle),
                                engine::render::GlobalTransform{});
    if (state.range(0) == 0)  // objects alone: the ground's 380,000 vertices left out
        for (auto v : w.query<engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<world::Ground>>())
            *v = engine::render::Visibility::Hidden;
    for (int i = 0; i < 3; ++i) app.update();
    if (const char* shot = std::getenv("VORN_BENCH_SHOT")) {
        const auto e = w.spawn(engine::render::Screenshot::primary_window());
        w.observe(e, [shot](engine::ecs::Trigger<engine::render::ScreenshotCaptured> t) {
            (void)engine::render::save_image(shot, t->image.width, t->image.height, t->image.rgba);
        });
        app.update();
    }
    float sway = 0;
    for (auto _ : state) {
        // A camera that moves a little every frame, so nothing drawn can be reused.
        sway = sway > 0 ? -1.0f : 1.0f;
        *w.get_mut<engine::render::Transform>(camera) =
            engine::render::Transform::from_translation(eye + glm::vec3(sway, 0, 0)).looking_at(middle);
        app.update();
    }
    std::size_t drawn = 0;
    for (auto e : w.query<engine::ecs::Entity, engine::ecs::With<engine::render::Mesh3d>,
                          engine::ecs::With<world::MapPart>, engine::ecs::Without<world::Ground>>())
        (void)e, ++drawn;
    state.counters["object_meshes"] = double(drawn);
}
BENCHMARK(BM_ObjectFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// [SECTION] The living scenery: grass, clouds and emitters

// A data folder with the grass texture, the cloud texture and a glint texture.
struct SceneryData {
    tf::TempDir root{"vorn-world-scenery-bench"};
    SceneryData() {
        point_at(root);
        tf::write(root / "Data" / "World1" / "TileGrass01.OZT", tf::ozt(tf::Pic::pattern(16, 32)));
        tf::write(root / "Data" / "Effect" / "clouds.OZJ", tf::ozj(tf::Pic::pattern(32, 32)));
        tf::write(root / "Data" / "Effect" / "flare01.OZJ", tf::ozj(tf::Pic::pattern(32, 32)));
    }
};

// 50,000 grassy cells (tile 0) from the top row down, rolling ground, light 0.8.
vorn::Terrain scenery_terrain() {
    vorn::Terrain t;
    t.height.resize(65536);
    for (std::size_t i = 0; i < 65536; ++i)
        t.height[i] = float(300 + 250 * std::sin(double(i % 256) / 9) * std::cos(double(i / 256) / 13));
    t.light.assign(65536, glm::vec3(0.8f));
    t.layer1.assign(65536, 1);
    t.layer2.assign(65536, 255);
    t.alpha.assign(65536, 0);
    t.attr.assign(65536, 0);
    t.attr_kept = t.attr;
    std::size_t grassy = 0;
    for (std::size_t r = 0; r < 252 && grassy < 50000; ++r)
        for (std::size_t q = 0; q < 252 && grassy < 50000; ++q, ++grassy) t.layer1[256 * r + q] = 0;
    return t;
}

// Every emitter kind: Dodiduze's vents, the sparkler, flame spots, bubblers and 200 glints.
world::EmitterPlan scenery_emitters() {
    world::EmitterPlan p;
    const auto glint = world::glint_specs(4, 1);
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 at(12000.0f + 30.0f * float(i), 12600, 200);
        p.puffers.push_back({at, fire::Puffer{{8, 8, 8}, i % 2 == 0}});
        p.sparklers.push_back(at + glm::vec3(0, 100, 0));
        p.flames.push_back({at + glm::vec3(0, 200, 0), fire::FlameSpot{float(i)}});
        p.bubblers.push_back(at + glm::vec3(0, 300, 0));
        for (int g = 0; g < 5; ++g)
            p.glints.push_back({at + glm::vec3(0, 400 + 10 * g, 0), fire::Glint{glint.at(0), 32, 0, std::uint32_t(i)}});
    }
    return p;
}

void BM_SceneryFrame(benchmark::State& state) {
    static SceneryData data;
    point_at(data.root);
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.add_plugins(assets::AssetsPlugin{});
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::microseconds(16667)));
    auto& w = app.world();
    std::size_t blades = 0, clouds = 0;
    {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(w, queue);
        auto loader = assets::Loader{w.resource<assets::Meshes>(), w.resource<assets::Materials>(),
                                     w.resource<assets::Images>(), w.resource<assets::Cache>()};
        world::Map map;
        map.terrain = scenery_terrain();
        map.info.world = 11;
        map.root = world::spawn_root(commands);
        blades = world::grow_grass(commands, loader, map.terrain, map.info, data.root / "Data" / "World1", map.root);
        std::vector<vorn::MapObj> emitters;
        for (std::int16_t i = 0; i < 30; ++i) {
            vorn::MapObj o{};
            o.kind = std::int16_t(i % 6);
            o.position = {11000.0f + 120.0f * float(i), 13500, 400};
            o.scale = 1;
            emitters.push_back(o);
        }
        clouds = world::place_clouds(commands, loader, 11, emitters, map.root);
        world::place_emitters(commands, loader, scenery_emitters(), map.root);
        // Lamps and flashes light 120 cells around the hero this frame.
        for (std::int32_t i = 0; i < 120; ++i) map.light_adds[world::Cell{116 + i % 20, 120 + i / 20}] = glm::vec3(0.5f);
        queue.apply(w);
        w.insert_resource(std::move(map));
    }
    w.insert_resource(menu::Menu{});
    const glm::vec3 hero(12600, 12600, 300);
    w.spawn(player::Player{}, engine::render::Transform::from_translation(hero));
    engine::render::Camera cam;
    cam.computed_projection = glm::perspective(0.53f, 4.0f / 3.0f, 20.0f, 3500.0f);
    // The orbit camera's place in the engine's frame, looking down at the hero.
    const glm::vec3 eye = world::to_engine(hero + glm::vec3(-900, -900, 1000)), at = world::to_engine(hero);
    w.spawn(cam, engine::render::GlobalTransform{glm::inverse(glm::lookAt(eye, at, glm::vec3(0, 1, 0)))},
            player::OrbitCam{});

    engine::ecs::Schedule scenery(engine::ecs::ScheduleLabel{"scenery"});
    scenery.add(engine::ecs::systems(world::sway_grass, world::turn_clouds));
    // The first second: caches, buffers and the meshes' events settle.
    for (int i = 0; i < 60; ++i) {
        app.update();
        scenery.run(w);
    }
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        app.update();
        const std::uint64_t before = ALLOCATIONS.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        scenery.run(w);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += ALLOCATIONS.load(std::memory_order_relaxed) - before;
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    std::size_t shown = 0;
    for (auto v : w.query<const engine::render::Visibility, engine::ecs::With<world::Cloud>>())
        shown += v == engine::render::Visibility::Inherited;
    std::size_t swayed = 0;
    for (const world::Sway& b : w.query<const world::Sway>())
        if (glm::distance(b.centre, glm::vec2(hero)) < world::SWAY_REACH) swayed += b.base.size();
    state.counters["swayed_vertices"] = double(swayed);
    state.counters["blades"] = double(blades);
    state.counters["clouds"] = double(clouds);
    state.counters["clouds_shown"] = double(shown);
    state.counters["emitters"] = double(w.query<const fire::Puffer>().count() + w.query<const fire::Sparkler>().count() +
                                        w.query<const fire::FlameSpot>().count() +
                                        w.query<const fire::Bubbler>().count() + w.query<const fire::Glint>().count());
    state.counters["allocs"] = frames ? double(allocs) / double(frames) : 0.0;
}
BENCHMARK(BM_SceneryFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// [SECTION] Animated objects

// A data folder with World1 flat and 200 animated objects of types 2 to 11 within 1,500 units
// of the middle, all facing one way, so the 10 models make 40 shared sets (4 phases each).
struct AnimData {
    tf::TempDir root{"vorn-world-anim-bench"};
    static constexpr std::size_t OBJECTS = 200;
    AnimData() {
        point_at(root);
        const auto folder = root / "Data" / "World1";
        std::vector<std::int32_t> heights(65536, 0);
        tf::Bytes l1(65536, 0), l2(65536, 255), alpha(65536, 0), attr(65536, 0);
        tf::write(folder / "TerrainHeight.OZB", tf::height24(heights));
        tf::write(folder / "TerrainLight.OZJ", tf::light(tf::Pic::solid(256, 256, 200, 200, 200)));
        tf::write(folder / "EncTerrain1.map", tf::map_file(l1, l2, alpha));
        tf::write(folder / "EncTerrain1.att", tf::att_file(tf::att_wide_plain(attr)));
        tf::write(root / "Data" / "Object1" / "bark.OZJ", tf::ozj(tf::Pic::pattern(32, 32)));
        tf::Model m;
        m.actions = {{20, true}};
        for (std::int16_t b = 0; b < 4; ++b) {
            tf::Bone bone;
            bone.parent = std::int16_t(b - 1);
            bone.keys.resize(1);
            for (int k = 0; k < 20; ++k)
                bone.keys[0].push_back({{0, 0, b == 0 ? 0.0f : 40.0f}, {0.1f * std::sin(k * 0.314f), 0, 0.05f * k}});
            m.bones.push_back(bone);
        }
        tf::Mesh mesh;
        mesh.texture = "bark.jpg";
        for (int v = 0; v < 50; ++v) {
            const float a = float(v % 12) * 0.5236f;
            mesh.vertices.push_back({std::int16_t(v / 13), {30 * std::cos(a), 30 * std::sin(a), float(v % 13) * 3}});
            mesh.normals.push_back({std::int16_t(v / 13), {std::cos(a), std::sin(a), 0}});
            mesh.uvs.push_back({float(v % 12) / 12, float(v / 12) / 4});
        }
        for (std::int16_t t = 0; t < 96; ++t) {
            tf::Tri tri;
            const auto v = std::int16_t(t % 48);
            for (int c = 0; c < 3; ++c) tri.v[c] = tri.n[c] = tri.uv[c] = std::int16_t(v + c);
            mesh.tris.push_back(tri);
        }
        m.meshes.push_back(mesh);
        std::vector<tf::Obj> objs;
        for (std::size_t i = 0; i < OBJECTS; ++i)
            objs.push_back({std::int16_t(2 + i % 10),
                            {11500.0f + float(i % 20) * 150.0f, 11500.0f + float(i / 20) * 150.0f, 0.0f}, {}, 1.0f});
        for (std::int16_t t = 2; t <= 11; ++t) tf::write(root / "Data" / worlds::object_model(1, t).value(), tf::bmd10(m));
        tf::write(folder / "EncTerrain1.obj", tf::objects_file(3, objs));
    }
};

void BM_AnimatedFrame(benchmark::State& state) {
    static AnimData data;
    point_at(data.root);
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.add_plugins(assets::AssetsPlugin{});
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::microseconds(16667)));
    app.add_systems(engine::app::Update, engine::ecs::systems(world::play_objects, world::wake_objects, world::animate_looks));
    auto& w = app.world();
    if (!load_map(w, *worlds::by_map(0))) return state.SkipWithError("the bench map did not load");
    w.spawn(player::Player{}, engine::render::Transform::from_translation({13000, 12500, 0}));
    for (int i = 0; i < 60; ++i) app.update();  // the first second
    std::size_t allocs = 0, frames = 0;
    for (auto _ : state) {
        allocs += support::allocations_during([&] { app.update(); });
        ++frames;
    }
    std::size_t sets = 0;
    for (const auto& s : w.query<const world::SharedAnim>()) (void)s, ++sets;
    state.counters["allocs"] = double(allocs) / double(std::max<std::size_t>(frames, 1));
    state.counters["sets"] = double(sets);
}
BENCHMARK(BM_AnimatedFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// [SECTION] Relighting

// A world with the asset stores, the clock, the map of `info` loaded from the current data
// folder, the hero at `hero` and the light resources; the systems run by hand in schedules.
struct LitWorld {
    engine::ecs::World w;
    engine::ecs::Entity hero;
    explicit LitWorld(const worlds::WorldInfo& info, glm::vec3 at) {
        w.insert_resource(engine::time::Time<>{});
        w.insert_resource(assets::Meshes{});
        w.insert_resource(assets::Materials{});
        w.insert_resource(assets::Images{});
        w.insert_resource(assets::Cache{});
        w.insert_resource(world::TerrainLights{});
        (void)load_map(w, info);  // ready() tells
        hero = w.spawn(player::Player{}, engine::render::Transform::from_translation(at));
    }
    bool ready() { return w.has_resource<world::Map>(); }
};

//   BM_FrameLightPass  one rebuild of the ground light: 64 frame lights of reach 3 to 6 cells
//                      spread over the 256 x 256 rolling, textured ground (8 of them near the
//                      hero), moved a little every frame so every frame rebuilds the per-cell
//                      additions and the brightening and darkening passes (target < 2 ms, no
//                      allocation per frame once warm: "allocs" counts heap allocations per frame)
void BM_FrameLightPass(benchmark::State& state) {
    data();
    LitWorld lit(*worlds::by_map(0), {12800, 12800, 300});
    if (!lit.ready()) {
        state.SkipWithError("the bench map did not load");
        return;
    }
    std::vector<world::FrameLight> lights;
    std::mt19937 rng(24);
    std::uniform_real_distribution<float> place(500, 25000), near(-1500, 1500), reach(3, 6), tint(-0.3f, 1.0f);
    for (int i = 0; i < 64; ++i) {
        const bool close = i < 8;
        lights.push_back({close ? 12800 + near(rng) : place(rng), close ? 12800 + near(rng) : place(rng),
                          {tint(rng), tint(rng), tint(rng)}, reach(rng)});
    }
    engine::ecs::Schedule pre(engine::app::PreUpdate);
    pre.add(engine::ecs::systems(world::light_ground));
    float nudge = 0.001f;
    const auto frame = [&] {
        nudge = -nudge;
        for (auto& l : lights) l.x += nudge;
        lit.w.resource<world::TerrainLights>().lights.assign(lights.begin(), lights.end());
        pre.run(lit.w);
    };
    for (int i = 0; i < 4; ++i) frame();  // buffers grow, tile textures load, passes spawn
    const std::uint64_t before = ALLOCATIONS.load();
    for (auto _ : state) frame();
    const std::uint64_t allocs = ALLOCATIONS.load() - before;
    std::size_t vertices = 0;
    const auto& pass = lit.w.resource<world::LightPass>();
    const auto& meshes = lit.w.resource<assets::Meshes>();
    for (const auto& [tile, p] : pass.brighten) vertices += meshes.get(p.mesh).positions.size();
    if (pass.darken) vertices += meshes.get(pass.darken->mesh).positions.size();
    state.counters["allocs"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.counters["lit_cells"] = double(lit.w.resource<world::Map>().light_adds.size());
    state.counters["pass_vertices"] = double(vertices);
}
BENCHMARK(BM_FrameLightPass)->Unit(benchmark::kMillisecond);

//   BM_RelitObjects    one frame of the 3,000-object map with 60 flickering street lamps among
//                      the objects, 40 ms apart so every lamp flickers anew, and four skill
//                      flashes circling the hero: the lamps' frame lights, the ground light, the
//                      object passes and the relit batches' tints
//                      (target < 2 ms, no allocation per frame once every tint has been met)
void BM_RelitObjects(benchmark::State& state) {
    static ObjectData lamps(true);
    lamps.use();
    LitWorld lit(*worlds::by_map(0), {13000, 12500, 0});
    if (!lit.ready()) {
        state.SkipWithError("the bench map did not load");
        return;
    }
    engine::ecs::Schedule pre(engine::app::PreUpdate), update(engine::app::Update);
    pre.add(engine::ecs::chain(world::light_ground, world::light_objects));
    update.add(engine::ecs::systems(world::lamps, world::relight));
    auto& time = lit.w.resource<engine::time::Time<>>();
    auto& lights = lit.w.resource<world::TerrainLights>().lights;
    int turn = 0;
    const auto frame = [&] {
        time.advance_by(std::chrono::milliseconds(40));
        // Four skill flashes circle the hero, so objects outside the lamps' reach light up too.
        const float a = float(++turn % 90) * 0.0698f;
        for (int k = 0; k < 4; ++k)
            lights.push_back({13000 + 500 * std::cos(a + k * 1.57f), 12500 + 500 * std::sin(a + k * 1.57f),
                              {0.8f, 0.7f, 0.5f}, 4});
        pre.run(lit.w);
        update.run(lit.w);
    };
    for (int i = 0; i < 400; ++i) frame();  // every tint step the lamps reach gets its material
    const std::uint64_t before = ALLOCATIONS.load();
    for (auto _ : state) frame();
    const std::uint64_t allocs = ALLOCATIONS.load() - before;
    std::size_t relit = 0;
    for (auto r : lit.w.query<const world::Relit>()) (void)r, ++relit;
    state.counters["allocs"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.counters["relit_batches"] = double(relit);
    state.counters["lamps"] = double(lit.w.resource<world::Map>().lamps.size());
    state.counters["object_passes"] = double(lit.w.resource<world::ObjectLight>().passes.size());
}
BENCHMARK(BM_RelitObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
