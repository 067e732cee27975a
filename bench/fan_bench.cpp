// The fan menu's layout, recomputed when the screen turns or its insets change: the arc and
// the 240 label candidate scorings of its six keys. A frame with unchanged inputs skips it.
#include <benchmark/benchmark.h>

#include "fan/fan.hpp"

namespace {

void BM_FanKeyLayout(benchmark::State& state) {
    const fan::KeyInputs in{{10, 40, 54, 84}, {10, 330, 64, 384}, {44, 0, 0, 21}, 844, 390, 0.97f, false};
    for (auto _ : state) benchmark::DoNotOptimize(fan::key_layout(in));
}
BENCHMARK(BM_FanKeyLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
