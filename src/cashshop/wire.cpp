// The shop's request frames (head code D2) and the server's D2 frames: balances, the open
// answer, buy and take results with their notices, storage pages and their entries. Plain
// functions over bytes and the shop's state (the fuzz target builds this file alone).
#include <algorithm>

#include <fmt/format.h>

#include "cashshop/systems.hpp"
#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"

namespace cashshop {

namespace log = engine::log;

// [SECTION] Requests

namespace {

// The four bytes each request starts with. The size byte counts the whole frame, these four
// included, so it must change together with whatever a caller appends.
bytes::Writer head(std::uint8_t size, std::uint8_t sub) {
    bytes::Writer w;
    w.u8(0xC1).u8(size).u8(HEAD).u8(sub);
    return w;
}

}  // namespace

Bytes points_packet() { return head(0x04, 0x01).take(); }
Bytes open_packet() { return head(0x05, 0x02).u8(0x00).take(); }
// Differs from open_packet only in the last byte, 1 here and 0 there.
Bytes closed_packet() { return head(0x05, 0x02).u8(0x01).take(); }

// The body is package, four zero bytes, price id, two zero bytes, wallet code and one zero byte: 4
// + 4 + 4 + 4 + 2 + 4 + 1 = 23 bytes with the head, the 0x17 announced.
Bytes buy_packet(std::uint32_t package, std::uint32_t price_id, std::size_t wallet) {
    // A wallet index past the table sends code 0 instead of reading beyond WALLET.
    const std::uint32_t code = wallet < WALLETS ? WALLET[wallet].code : 0;
    return head(0x17, 0x03).u32le(package).zeros(4).u32le(price_id).zeros(2).u32le(code).zeros(1).take();
}

Bytes storage_packet(std::uint32_t page) { return head(0x0A, 0x05).u32le(page).u8(0x53).u8(0x00).take(); }

// An entry is named by its serial and price id; its product is not sent.
Bytes take_packet(const Stored& entry) { return head(0x0F, 0x0B).u32le(entry.serial).u32le(entry.price_id).zeros(3).take(); }

// [SECTION] Result texts

Said buy_result(std::uint8_t r) {
    // A code without a row still yields a text, so bought() has something to show for any byte the
    // server sends.
    const auto it = std::ranges::find(BUY_RESULTS, r, &ResultRow::code);
    return it == BUY_RESULTS.end() ? UNKNOWN_RESULT : it->said;
}

Said take_result(std::uint8_t r) {
    // TAKE_RESULTS is searched first, so its row wins if both tables hold the same code.
    for (const auto& table : {std::span<const ResultRow>(TAKE_RESULTS), std::span<const ResultRow>(TAKE_RESULTS_LATE)})
        if (const auto it = std::ranges::find(table, r, &ResultRow::code); it != table.end()) return it->said;
    return UNKNOWN_RESULT;
}

// [SECTION] Frames

namespace {

constexpr std::uint8_t BALANCES = 0x01, OPEN = 0x02, BUY = 0x03, PAGE = 0x06, TAKE = 0x0B, ENTRY = 0x0D;

// The least length of each sub-code read; none for the sub-codes that are ignored.
std::optional<std::size_t> least(std::uint8_t sub) {
    // Each length covers the last byte its reader touches: PAGE ends with a u16 at 10, ENTRY with
    // a u32 at 20, and the results read only f[4].
    switch (sub) {
        case BALANCES: return 45;
        case OPEN: case BUY: case TAKE: return 5;
        case PAGE: return 12;
        case ENTRY: return 24;
        default: return std::nullopt;
    }
}

std::uint16_t u16(std::span<const std::uint8_t> f, std::size_t at) { return bytes::le<std::uint16_t>(f, at).value_or(0); }
std::uint32_t u32(std::span<const std::uint8_t> f, std::size_t at) { return bytes::le<std::uint32_t>(f, at).value_or(0); }

void balances(std::span<const std::uint8_t> f, Shop& shop) {
    std::array<double, WALLETS> p{};
    for (std::size_t w = 0; w < WALLETS; ++w) p[w] = bytes::le_f64(f, WALLET[w].balance_at).value_or(0);
    log::info("cashshop: points Kessa Gold {} Zovido Vezivu {}", text::shortest(p[0]), text::shortest(p[2]));
    shop.points = p;
}

void opened(std::span<const std::uint8_t> f, Shop& shop, Effects& fx) {
    // A refusal only hands its text to the caller; shop.open keeps its value and nothing is
    // requested.
    if (f[4] == 0) {
        log::info("cashshop: refused");
        fx.refused = tooltip::gt(3051);
        return;
    }
    log::info("cashshop: open");
    shop.open = true;
    fx.opened = true;
    fx.send.emplace_back("points request", points_packet());
    fx.send.emplace_back("storage page 1", storage_packet(1));
    fx.ask_catalog = true;
}

void bought(std::span<const std::uint8_t> f, Shop& shop, Effects& fx) {
    const std::uint8_t r = f[4];
    const Said s = buy_result(r);
    std::string message = tooltip::gt(s.message);
    log::info("cashshop: buy result {}: {}", r, message);
    shop.notice(tooltip::gt(s.title), std::move(message));
    // Balances are asked for after any result, but only result 0 goes on to reload the storage
    // list.
    fx.send.emplace_back("points request", points_packet());
    if (r != 0) return;
    // Stops at the highest value, so the count never wraps back to 0.
    shop.bought = shop.bought == UINT32_MAX ? shop.bought : shop.bought + 1;
    shop.stored.clear();
    fx.send.emplace_back("storage page 1", storage_packet(1));
}

void page(std::span<const std::uint8_t> f, Shop& shop) {
    const std::uint16_t held = u16(f, 4), here = u16(f, 6), at = u16(f, 8), of = u16(f, 10);
    log::info("cashshop: storage holds {}, page {} of {} with {}", held, at, of, here);
    // entry() appends to this list, so the page header must be handled before its entries; entries
    // read earlier are dropped here.
    shop.stored.clear();
    shop.store_page = at;
    shop.store_pages = of;
}

// The taken entry extended the vault: its catalogue line is the vault extension, or, with no
// line of it, its product is the extension's.
bool extends_vault(const Shop& shop, const Stored& e) {
    if (shop.catalog) {
        // Product and price id must both match. Once a line is found its item alone decides, and
        // the product test below is not reached.
        const auto it = std::ranges::find_if(*shop.catalog, [&](const Line& l) { return l.product == e.product && l.price_id == e.price_id; });
        if (it != shop.catalog->end()) return it->item.group == 14 && it->item.number == 163;
    }
    return e.product == 9080;
}

void taken(std::span<const std::uint8_t> f, Shop& shop, Effects& fx) {
    const std::uint8_t r = f[4];
    const Said s = take_result(r);
    std::string message = tooltip::gt(s.message);
    log::info("cashshop: take result {}: {}", r, message);
    shop.notice(tooltip::gt(s.title), std::move(message));
    // The pending entry is cleared whatever the result, so a later answer cannot be applied to it
    // again.
    const std::optional<Stored> was = std::exchange(shop.taking, std::nullopt);
    if (was && r == 0 && extends_vault(shop, *was)) {
        log::info("cashshop: stored item {} extended the vault, Storage shows the Expanded Vault from now on", was->serial);
        fx.vault = true;
    }
    // With one entry listed on page 3 of 3, a successful take asks for page 2. On page 0 or 1 it
    // asks for page 1, the lowest page ever requested. A failed take asks for the current page
    // again.
    std::uint16_t p = shop.store_page;
    // The page's last entry went: the page before it, never below the first.
    if (r == 0 && shop.store_pages > 1 && shop.stored.size() == 1 && p > 0) --p;
    const std::uint32_t want = p <= 1 ? 1 : p;
    fx.send.emplace_back(fmt::format("storage page {}", want), storage_packet(want));
}

void entry(std::span<const std::uint8_t> f, Shop& shop) {
    // Bytes 8 to 15 of the frame are not read.
    const Stored e{u32(f, 4), u32(f, 16), u32(f, 20)};
    // Caps the list, however many entry frames arrive between two page headers.
    if (shop.stored.size() >= STORED_MOST) {
        log::info("cashshop: stored item {} dropped: {} entries listed already", e.serial, shop.stored.size());
        return;
    }
    // The catalogue may not have arrived yet, hence the null. The name serves the log line only;
    // the list keeps the ids.
    const std::string name = stored_name(shop.catalog ? &*shop.catalog : nullptr, e);
    log::info("cashshop: stored item {} is {} (product {} price {})", e.serial, text::debug_cut(name), e.product, e.price_id);
    shop.stored.push_back(e);
}

}  // namespace

// The size test comes first because the others index the frame; it also lets handle() read f[3]
// and the result readers f[4].
bool ours(std::span<const std::uint8_t> f) { return f.size() >= 5 && f[0] == 0xC1 && f[2] == HEAD; }

Effects handle(std::span<const std::uint8_t> f, Shop& shop) {
    Effects fx;
    if (!ours(f)) return fx;
    const std::uint8_t sub = f[3];
    const auto need = least(sub);
    // Foreign, ignored and short frames end before any reader runs, leaving the shop unchanged and
    // the effects empty. Nothing is sent from here: requests are only queued in the effects for
    // the caller.
    if (!need || f.size() < *need) return fx;
    switch (sub) {
        case BALANCES: balances(f, shop); break;
        case OPEN: opened(f, shop, fx); break;
        case BUY: bought(f, shop, fx); break;
        case PAGE: page(f, shop); break;
        case TAKE: taken(f, shop, fx); break;
        case ENTRY: entry(f, shop); break;
        default: break;
    }
    return fx;
}

}  // namespace cashshop
