// Benchmarks of map loading: a synthetic 256 x 256 map (heights, light, two tile layers with
// their alpha, attributes, server walk map) loaded and built into its ground meshes, and the
// pieces on their own. The "draw_calls" counter is the number of ground meshes (one per tile
// texture and layer).
//   BM_LoadWorld      the whole load_world: files, walk map, shading, raised cells, ground (target < 100 ms)
//   BM_GroundBatches  cutting the grid into batches, from the loaded terrain
//   BM_ShadeLight     the per-corner slope shading of 65,536 light entries (a flat loop, no allocation),
//                     each round on a fresh copy of the light (copy included) so values never underflow;
//                     the normal sum is the bench map's own
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "support/formats/formats.hpp"
#include "world/ground.hpp"
#include "world/load.hpp"

namespace {

namespace tf = test_formats;

// A data folder with World1 (map 0) filled in every plane, its tile textures and walk map.
struct Data {
    tf::TempDir root{"vorn-world-bench"};
    Data() {
        setenv("VORN_DATA", (root / "Data").c_str(), 1);
        setenv("VORN_OVERLAY", (root / "Overlay").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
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
        auto map = world::load_world(commands, stores.loader, root, info, world::LIGHT);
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
    std::size_t draws = 0, vertices = 0;
    for (auto _ : state) {
        auto batches = world::terrain_meshes::cut(terrain, info, widths);
        draws = batches.size();
        vertices = 0;
        for (const auto& [key, b] : batches) vertices += b.positions.size();
        benchmark::DoNotOptimize(batches);
    }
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

}  // namespace

BENCHMARK_MAIN();
