// libFuzzer target for the market's reading of the web front: a "/market" store list, the
// hero's "/stall" and a kind's price history as a front may send them, read and then stored in
// a market::Market beside a bag of two items. Built only with clang (target market_front_fuzz).
// Input: [road: 0 store list, 1 the hero's store, 2 prices; +4 the answer's status is not 200][body].
// A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "engine/base/text.hpp"
#include "market/web.hpp"
#include "vocab/inventory/inventory.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

constexpr std::string_view LABEL = "50x";

inventory::Inventory bag() {
    inventory::Inventory inv;
    inv.items[12] = items::Item{.group = 14, .number = 13, .durability = 1};
    inv.items[20] = items::Item{.group = 0, .number = 5, .level = 7, .durability = 40};
    inv.items[2] = items::Item{.group = 14, .number = 13, .durability = 1};  // worn: never the store's
    return inv;
}

void stalls(market::Market& m, std::string_view body, std::uint16_t status) {
    const auto rows = market::read_stalls(body, LABEL);
    if (rows) {
        check(rows->size() <= market::STALL_ROWS_MOST);
        for (const market::Row& r : *rows) check(r.stall && r.currency <= 3 && r.id == 0 && text::is_utf8(r.seller));
    }
    const auto before = m.stall_rows;
    market::apply(m, market::Fetched{market::FetchedKinds::Stalls{status, rows, std::string(LABEL)}}, bag());
    check(m.stall_rows == (status == 200 && rows ? *rows : before));
}

void stall(market::Market& m, std::string_view body, std::uint16_t status) {
    const auto entries = market::read_stall(body);
    if (entries)
        for (const market::StallEntry& e : *entries) check(!e.gold || *e.gold >= 1);
    market::apply(m, market::Fetched{market::FetchedKinds::Stall{status, entries}}, bag());
    // Each bag item is matched once at most, and only items carried in the bag are.
    std::set<std::uint8_t> slots;
    for (const auto& [slot, price] : m.my_gold) check(slot >= 12 && slot <= 203 && slots.insert(slot).second && price >= 1);
    check(m.my_gold.size() + m.other_priced <= 2);
    if (status != 200 || !entries) check(m.my_gold.empty() && m.other_priced == 0);
}

void prices(market::Market& m, std::string_view body, std::uint16_t status) {
    const market::Kind kind{14, 13};
    const auto hist = market::read_hist(body, kind);
    if (hist) check(hist->days.size() <= market::HIST_DAYS && hist->group == 14 && hist->index == 13);
    market::apply(m, market::Fetched{market::FetchedKinds::Hist{status, kind, hist}}, bag());
    if (status == 200 && hist) check(m.hist == hist);
    else check(!m.hist);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::uint16_t status = data[0] & 4 ? 503 : 200;
    market::Market m;
    m.open = true;
    switch (data[0] & 3) {
        case 0: stalls(m, body, status); break;
        case 1: stall(m, body, status); break;
        default: prices(m, body, status); break;
    }
    return 0;
}
