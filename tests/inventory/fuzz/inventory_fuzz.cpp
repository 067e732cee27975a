// libFuzzer target for the inventory's tracking of the server: each input is a run of frames
// (a length byte, then that many bytes), each handed over as the session does it, the raw
// frame first and then its events from the event decoder, to inventory::apply and the PvP
// lock's reader; then the potion keys and the room searches ask the inventory so made. Built
// only with clang (target inventory_fuzz). A crash, a sanitizer report or a broken promise (a
// trap) is a finding:
//   - every item lies in a slot that exists, inside its bag, overlapping no other item; at most
//     four extension bags are usable;
//   - an event that is dropped leaves the inventory as it was;
//   - the PvP lock lasts 0 to 65.535 seconds, from a C1 7A 00 only;
//   - a quick key's potion lies in a usable slot and is counted; a mana potion found for a
//     spell is one; a free slot for an item holds it without leaving its bag or overlapping,
//     and there is room exactly when there is such a slot.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "inventory/intake.hpp"
#include "net/parse.hpp"
#include "vocab/hud/stats.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool same(const inventory::Inventory& a, const inventory::Inventory& b) {
    return a.items == b.items && a.pending == b.pending && a.extensions == b.extensions;
}

void whole(const inventory::Inventory& inv) {
    check(inv.extensions <= inventory::MAX_EXTENSIONS);
    for (const auto& [slot, item] : inv.items) {
        check(slot < inventory::STORE_END && inv.sound_at(slot));
    }
}

void take(inventory::Inventory& inv, const net::Event& e) {
    const inventory::Inventory before = inv;
    if (!inventory::apply(inv, e)) check(same(inv, before));
    whole(inv);
}

void lock(std::span<const std::uint8_t> f) {
    const auto secs = inventory::pvp_lock_of(f);
    if (!secs) return;
    check(f.size() >= 6 && f[0] == 0xC1 && f[2] == 0x7A && f[3] == 0);
    check(*secs >= 0 && *secs <= 65.535f);
}

void searches(const inventory::Inventory& inv) {
    for (std::uint8_t key = 0; key < 4; ++key) {
        const inventory::Found f = inv.quick(key);
        check(f.found == (f.count > 0));
        if (f.found) check(inv.usable(f.slot) && inv.items.contains(f.slot));
    }
    hud::Stats stats;
    stats.max_mana = 400, stats.level = 120;
    if (const auto slot = inv.mana_for(300, stats)) {
        check(inv.usable(*slot) && inv.items.contains(*slot) && inventory::is_mana(inv.items.at(*slot)));
    }
    for (const auto& [slot, item] : inv.items) {
        const auto [w, h] = inventory::size_of(item.group, item.number);
        const auto free = inv.free_slot(item, std::nullopt);
        check(free.has_value() == inv.has_room(w, h));
        if (free) check(inv.usable(*free) && inv.hole(*free, w, h, std::nullopt));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inventory::Inventory inv;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> f) {
        take(inv, net::Event{net::Event::Raw{std::vector<std::uint8_t>(f.begin(), f.end())}});
        for (const net::Event& e : net::parse(f)) take(inv, e);
        lock(f);
    });
    searches(inv);
    return 0;
}
