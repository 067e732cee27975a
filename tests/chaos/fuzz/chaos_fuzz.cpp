// libFuzzer target for the chaos machine's readers: the first byte picks the road. Even: the
// rest is a recipe file (scrambled as in the game data), read with the content switches of
// the byte's next bits; odd: a run of server frames (each its length byte, then that many bytes) into one machine
// with its box open for the group the byte's high bits name. Built only with clang (target
// chaos_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "chaos/chaos.hpp"
#include "tests/support/fuzz/runs.hpp"
#include "vocab/windows/windows.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

void recipes(std::uint8_t road, std::span<const std::uint8_t> file) {
    const std::vector<chaos::Recipe> list = chaos::parse(file, road & 2, road & 4);
    check(list.size() <= file.size() / chaos::RECORD + 1);
    for (const chaos::Recipe& r : list) {
        check(r.sources.size() <= chaos::RECORD / chaos::SOURCE);
        (void)chaos::has_group(list, r.group);
    }
}

void answers(std::uint8_t road, std::span<const std::uint8_t> frames) {
    chaos::Mix mix;
    mix.open = true;
    mix.group = std::uint8_t(road >> 4);
    windows::Open open;
    windows::Shop shop;
    shop.name = "chaos";
    shop.grids.emplace_back();
    open.shop = std::move(shop);
    fuzz_runs::each_frame(frames.data(), frames.size(), [&](std::span<const std::uint8_t> f) {
        const chaos::Heard h = chaos::read_answer(f, mix, open, road & 2);
        check(h.lines.size() <= 1 && h.tells.size() <= 1 && h.sounds.size() <= 2);
        check(open.shop && open.shop->grids.front().items.size() <= 256);
        if (mix.result) check(mix.result->size() <= 256);
        if (const auto list = chaos::box_list(f)) check(list->size() <= f.size() / 6 + 1);
        (void)chaos::holdable(f, mix);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] & 1) answers(data[0], in);
    else recipes(data[0], in);
    return 0;
}
