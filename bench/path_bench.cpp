// Path finding on a 256 x 256 grid with scattered rocks and walls: a short walk of 10 tiles,
// a long walk across open ground, and the worst case, a goal sealed off so the search spends
// its whole budget. One finder is reused, as the client does; the first search takes its
// buffers, later ones take no memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "vocab/player/path.hpp"

namespace {

std::vector<std::uint8_t> rocky() {
    std::vector<std::uint8_t> attr(65536, 0);
    std::uint32_t x = 12345;
    for (auto& a : attr) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        if (x % 100 < 8) a = 4;  // 8% rocks
    }
    for (int y = 40; y < 200; ++y) attr[std::size_t(128 + 256 * y)] = 4;  // a long wall with open ends
    for (int y = 0; y < 256; ++y)
        for (int x2 = 0; x2 < 256; ++x2)
            if (x2 >= 10 && x2 < 60 && y >= 10 && y < 60) attr[std::size_t(x2 + 256 * y)] = 0;  // a clearing
    // A sealed pocket around tile (230, 230).
    for (int i = 226; i <= 234; ++i) {
        attr[std::size_t(i + 256 * 226)] = attr[std::size_t(i + 256 * 234)] = 4;
        attr[std::size_t(226 + 256 * i)] = attr[std::size_t(234 + 256 * i)] = 4;
    }
    return attr;
}

const std::vector<std::uint8_t>& grid() {
    static const auto g = rocky();
    return g;
}

void run(benchmark::State& state, player::Tile from, player::Tile to) {
    const auto& attr = grid();
    const auto test = [&attr](std::int32_t x, std::int32_t y) { return player::walkable(attr, x, y); };
    player::PathFinder finder;
    finder.search(from, to, test);  // takes the buffers
    std::size_t len = 0;
    for (auto _ : state) {
        const auto& r = finder.search(from, to, test);
        len = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["tiles"] = double(len);
    state.counters["expansions"] = double(finder.expansions());
}

void BM_Short(benchmark::State& s) { run(s, {20, 20}, {30, 24}); }
void BM_LongOpen(benchmark::State& s) { run(s, {12, 12}, {58, 57}); }
void BM_LongRocky(benchmark::State& s) { run(s, {70, 100}, {190, 110}); }
void BM_WorstCaseBudget(benchmark::State& s) { run(s, {180, 180}, {230, 230}); }

}  // namespace

BENCHMARK(BM_Short)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongRocky)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseBudget)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
