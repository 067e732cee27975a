// libFuzzer target for the cash shop's readers: the first byte picks the road. Even: the rest
// is a catalogue text from the web front; odd: a run of server frames (each its length byte,
// then that many bytes) into an open shop holding a small catalogue. Built only with clang
// (target cashshop_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "cashshop/systems.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

void catalogue(std::span<const std::uint8_t> in) {
    const std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
    const cashshop::Catalog c = cashshop::parse_catalog(text);
    check(c.lines.size() <= cashshop::CATALOG_LINES);
    for (const cashshop::Line& l : c.lines) {
        check(l.coin < cashshop::WALLETS);
        check(l.about.size() <= text.size());
        (void)cashshop::price_text(l.price, l.coin);
        (void)cashshop::tier_color(l.name);
    }
    cashshop::Shop shop;
    shop.catalog = c.lines;
    check(shop.coins().size() <= cashshop::WALLETS);
    if (const auto w = shop.shown()) check(*w < cashshop::WALLETS);
}

void frames(std::span<const std::uint8_t> in) {
    cashshop::Shop shop;
    shop.open = true;
    shop.catalog = cashshop::parse_catalog("1\tPack\t50\t0\t0\t11\t21\t14\t3\t0\t20\n2\tVault\t9\t0\t0\t12\t22\t14\t163\t0\t1\n").lines;
    fuzz_runs::each_frame(in.data(), in.size(), [&](std::span<const std::uint8_t> f) {
        const cashshop::Effects fx = cashshop::handle(f, shop);
        check(fx.send.size() <= 2);
        check(shop.stored.size() <= cashshop::STORED_MOST && shop.boxes.size() <= cashshop::BOXES_MOST);
        for (const auto& [label, packet] : fx.send) check(packet.size() >= 4 && packet[0] == 0xC1 && packet[1] == packet.size());
        for (const cashshop::Stored& e : shop.stored) (void)cashshop::stored_name(&*shop.catalog, e);
        if (!fx.send.empty() && shop.stored.size() == 1) shop.taking = shop.stored.front();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] & 1) frames(in);
    else catalogue(in);
    return 0;
}
