// The world map's picture work, done once per world while the window is open: drawing the
// walk grid as a 512 x 512 picture, and turning a picture into the 2048 x 2048 diamond (4.2
// million output pixels, each an alpha-weighted blend of four source pixels) for a 512 x 512
// source and a 2048 x 2048 one (a large world picture).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "mapview/picture.hpp"

namespace {

std::vector<std::uint8_t> walk_grid() {
    std::vector<std::uint8_t> walk(65536, 0);
    std::uint32_t x = 12345;
    for (auto& w : walk) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        w = x % 100 < 30 ? 4 : (x % 100 < 35 ? 1 : 0);
    }
    return walk;
}

void BM_WalkPicture(benchmark::State& state) {
    const auto walk = walk_grid();
    for (auto _ : state) benchmark::DoNotOptimize(mapview::walk_picture(walk));
}
BENCHMARK(BM_WalkPicture)->Unit(benchmark::kMillisecond);

void BM_Rotate(benchmark::State& state) {
    const auto side = std::uint32_t(state.range(0));
    std::vector<std::uint8_t> picture(std::size_t(side) * side * 4);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = std::uint8_t(i * 7 + i / 4096);
    for (auto _ : state) benchmark::DoNotOptimize(mapview::rotate(picture, side, side));
}
BENCHMARK(BM_Rotate)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
