// libFuzzer target for the game windows' readers of server frames: a run of frames (each its
// length byte, then that many bytes) read as vault answers, hero facts, fruit results and
// store prices into one vault, hero, stats and open store. Built only with clang (target
// windows_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/text.hpp"
#include "tests/support/fuzz/runs.hpp"
#include "windows/character.hpp"
#include "windows/vault.hpp"
#include "windows/windows.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    windows::Vault vault;
    windows::Hero hero;
    hud::Stats stats;
    stats.name = "Hero";
    windows::Shop shop;
    shop.name = "shop";
    windows::Grid wares;
    wares.kind = -1;
    shop.grids.push_back(wares);
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> f) {
        (void)windows::vault_frame(f, vault, stats);
        (void)windows::hero_frame(f, hero, stats, f.size() % 2);
        check(hero.classes.size() <= 255);
        for (const auto& [name, code] : hero.classes) check(text::is_utf8(name) && name.size() <= 30);
        if (const auto said = windows::fruit_result(f, stats, hero)) check(text::is_utf8(*said));
        if (const auto records = windows::price_records(f)) check(records->size() * 9 + 6 <= f.size());
        windows::store_prices(shop, f);
        for (std::size_t i = 0; i < 16 && 8 + i * 16 < f.size(); ++i) (void)windows::list_classes(f, 16 + i, i);
    });
    return 0;
}
