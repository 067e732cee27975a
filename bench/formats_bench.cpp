// Data-file decoding speed: a 5 MB synthetic model, a whole terrain folder (heights, light,
// tiles, attributes, objects) and the ground-height query that runs many times a frame.
#include <benchmark/benchmark.h>

#include "support/formats/formats.hpp"
#include "vorn/bmd.hpp"
#include "vorn/terrain.hpp"

namespace tf = test_formats;

namespace {

// About 5 MB: 20 meshes of 2000 vertices and 1500 quads, 60 bones over 100 actions of 10 keys.
const tf::Bytes& big_model() {
    // Built on the first call and kept for the life of the program: the library may enter
    // parse_bmd several times while it settles on an iteration count, and each entry gets the same
    // encoded bytes.
    static const tf::Bytes file = [] {
        tf::Model m;
        for (int i = 0; i < 20; ++i) {
            tf::Mesh mesh;
            for (int v = 0; v < 2000; ++v) {
                // The remainder keeps the bone number within 0 to 59, the 60 bones added below.
                mesh.vertices.push_back({std::int16_t(v % 60), {float(v), float(i), 1.0f}});
                mesh.normals.push_back({std::int16_t(v % 60), {0.0f, 0.0f, 1.0f}});
                mesh.uvs.push_back({float(v) / 2000.0f, 0.5f});
            }
            for (int t = 0; t < 1500; ++t) {
                tf::Tri tri;
                tri.kind = 4;
                // Corner k uses one index for vertex, normal and uv. The last quad, t = 1499,
                // takes 1499 to 1502, so the indices stay inside the 2000 entries.
                for (int k = 0; k < 4; ++k) tri.v[k] = tri.n[k] = tri.uv[k] = std::int16_t((t + k) % 2000);
                mesh.tris.push_back(tri);
            }
            m.meshes.push_back(std::move(mesh));
        }
        for (int a = 0; a < 100; ++a) m.actions.push_back({10, a % 7 == 0});
        for (int b = 0; b < 60; ++b) {
            tf::Bone bone;
            // Bone 0 gets parent -1 and each later bone hangs on the one before it, a single chain
            // 60 deep.
            bone.parent = std::int16_t(b - 1);
            // The 100 lists of 10 keys must match the 100 actions of 10 keys pushed above; change
            // both together.
            bone.keys.assign(100, std::vector<tf::Key>(10, tf::Key{{1, 2, 3}, {0.1f, 0.2f, 0.3f}}));
            m.bones.push_back(std::move(bone));
        }
        return tf::bmd12(m);
    }();
    return file;
}

void parse_bmd(benchmark::State& state) {
    const auto& file = big_model();
    for (auto _ : state) {
        auto b = vorn::Bmd::parse(file);
        benchmark::DoNotOptimize(b);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
    state.counters["MB"] = double(file.size()) / 1e6;
}
BENCHMARK(parse_bmd)->Unit(benchmark::kMillisecond);

void load_terrain_folder(benchmark::State& state) {
    tf::TempDir dir("bench-terrain");
    tf::write_terrain(dir.path(), 1);
    for (auto _ : state) {
        auto t = vorn::Terrain::load(dir.path(), 1);
        auto o = vorn::load_objects(dir / "EncTerrain1.obj");
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(load_terrain_folder)->Unit(benchmark::kMillisecond);

void height_at(benchmark::State& state) {
    tf::TempDir dir("bench-height");
    tf::write_terrain(dir.path(), 1);
    const auto t = *vorn::Terrain::load(dir.path(), 1);
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.height_at(x, 25600.0f - x));
        // The two coordinates run against each other along a diagonal. One x above 25600 is still
        // queried before the jump to -100, where the second coordinate is 25700, so positions
        // beyond both ends are timed too.
        x = x > 25600.0f ? -100.0f : x + 37.3f;
    }
}
BENCHMARK(height_at);

}  // namespace

BENCHMARK_MAIN();
