// Item look-ups that tooltips and windows make many times per frame: definitions, kinds,
// prices and record decoding.
#include <benchmark/benchmark.h>

#include <array>

#include "items/item_info/info.hpp"
#include "items/item_info/price.hpp"
#include "items/item.hpp"
#include "items/kinds.hpp"

namespace {

void BM_info(benchmark::State& state) {
    std::uint16_t n = 0;
    for (auto _ : state) {
        // Both remainders come from one counter, so the pairs repeat after 720 rounds: n = 100
        // asks for (4, 10). When n wraps at 65536 the sequence jumps, but both numbers stay in
        // range.
        auto i = item_info::info(static_cast<std::uint8_t>(n % 16), static_cast<std::uint16_t>(n % 90));
        benchmark::DoNotOptimize(i);
        ++n;
    }
}
BENCHMARK(BM_info);

void BM_kind(benchmark::State& state) {
    std::uint16_t n = 0;
    for (auto _ : state) {
        // The same walk over pairs as in BM_info, so the two timings cover the same look-ups.
        auto k = items::item(static_cast<std::uint8_t>(n % 16), static_cast<std::uint16_t>(n % 90));
        benchmark::DoNotOptimize(k);
        ++n;
    }
}
BENCHMARK(BM_kind);

void BM_value(benchmark::State& state) {
    items::Item it;
    it.durability = 20;
    it.excellent = 3;
    it.luck = true;
    for (auto _ : state) {
        // The level moves on before each call, 15 going back to 0, so successive calls price
        // different items.
        it.level = static_cast<std::uint8_t>((it.level + 1) % 16);
        benchmark::DoNotOptimize(item_info::value(it, 1));
    }
}
BENCHMARK(BM_value);

void BM_decode(benchmark::State& state) {
    const std::array<std::uint8_t, 9> record{0x70, 0x05, 9, 40, 0x3F, 0x12, 0x21, 0x05, 0x34};
    for (auto _ : state) benchmark::DoNotOptimize(items::decode(record));
}
BENCHMARK(BM_decode);

}  // namespace

BENCHMARK_MAIN();
