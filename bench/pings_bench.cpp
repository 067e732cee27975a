// The ground marks' meshes, rebuilt every frame: the four ground layers of one mark at their
// largest (the opening flash, draped at half a tile's resolution over sloping terrain) and
// both beams; a full party shows up to ten marks, so ten times this is one frame's work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "pings/pure.hpp"

namespace {

float hills(float x, float y) { return 40 * std::sin(x / 300) + 25 * std::cos(y / 200); }

void BM_OneMarksMeshes(benchmark::State& state) {
    const glm::vec2 c{12850, 12850};
    const aim_touch::Height height = hills;
    for (auto _ : state) {
        for (std::size_t i = 0; i < pings::LOOK.size(); ++i) {
            const pings::Layer& l = pings::LOOK[i];
            const pings::Pose pose = pings::animate(l.curve, 0.25f);
            if (l.shape == pings::Shape::Ground)
                benchmark::DoNotOptimize(pings::ground_mesh(c, l.size * std::max(pose.scale, 1.0f) / 2, pose.spin, height));
            else if (l.shape == pings::Shape::Beam)
                benchmark::DoNotOptimize(pings::beam_mesh(c, 0, l.size, l.height));
        }
    }
}
BENCHMARK(BM_OneMarksMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
