// Benchmarks of the item glow lookup (once per spawned item model) and of pass texture
// coordinates (once per vertex of every moving pass mesh, every frame).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "assets/shine.hpp"
#include "item_glow/glow.hpp"

namespace {

// Every (group, index) pair of the table's range and a little beyond, rows and holes alike.
void BM_Glow(benchmark::State& state) {
    for (auto _ : state) {
        for (std::uint8_t g = 0; g < 17; ++g)
            for (std::uint16_t i = 0; i < 152; ++i) benchmark::DoNotOptimize(item_glow::glow(g, i));
    }
    state.SetItemsProcessed(state.iterations() * 17 * 152);
}
BENCHMARK(BM_Glow);

// Every pass kind: the fixed passes, a layer of every overlay kind and every scripted pass.
std::vector<assets::Pass> every_pass() {
    using assets::Over;
    std::vector<assets::Pass> out = {
        assets::Pass::LevelChrome(), assets::Pass::LevelShiny(), assets::Pass::HighChrome(),
        assets::Pass::TopChrome(),   assets::Pass::Excellent(),  assets::Pass::Ancient(),
        assets::Pass::Solid(),
    };
    for (Over o : {Over::Chrome(), Over::Pulse(), Over::Metal(), Over::Shiny02(), Over::Gild(), Over::Chrome2(),
                   Over::Flat(), Over::Added(), Over::Breathe(), Over::LitChrome(), Over::Chrome4(),
                   Over::Opaque(), Over::Color(), Over::Shell(1.05f)})
        out.push_back(assets::Pass::Layered({o}));
    for (const auto& s : assets::all_scripts())
        for (const auto& p : s.passes) out.push_back(p);
    return out;
}

void BM_PassUv(benchmark::State& state) {
    const auto passes = every_pass();
    std::vector<assets::Vec3> normals(1024);
    std::vector<assets::Uv> uvs(normals.size());
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        normals[i] = {std::cos(a), std::sin(a) * 0.6f, std::sin(a) * 0.8f};
        uvs[i] = {std::fmod(a, 1.0f), std::fmod(a * 0.5f, 1.0f)};
    }
    std::vector<assets::Uv> out(normals.size());
    float t = 123456.0f;
    for (auto _ : state) {
        for (const auto& p : passes) {
            for (std::size_t i = 0; i < normals.size(); ++i) out[i] = p.uv(normals[i], uvs[i], t);
            benchmark::DoNotOptimize(out.data());
        }
        t += 16.6f;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(passes.size() * normals.size()));
    state.counters["passes"] = static_cast<double>(passes.size());
}
BENCHMARK(BM_PassUv);

void BM_PassColor(benchmark::State& state) {
    const auto passes = every_pass();
    const auto shine = assets::Shine::make(7, 17, 13, false, true);
    float t = 123456.0f;
    for (auto _ : state) {
        for (const auto& p : passes) benchmark::DoNotOptimize(p.color(shine, {0.8f, 0.7f, 0.6f}, t));
        t += 16.6f;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(passes.size()));
}
BENCHMARK(BM_PassColor);

}  // namespace

BENCHMARK_MAIN();
