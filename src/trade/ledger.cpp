// The trade ledger's record: what the hero put on the table, from which bag slot, how the
// trade ended, and the check of the server's inventory after it. Its output is the log.
#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/log/log.hpp"
#include "trade/trade.hpp"

namespace trade {

// Equality that ignores durability: a copy of `a` takes b's durability before the comparison, so a
// sword at 40 and the same sword at 38 match.
bool same(const items::Item& a, const items::Item& b) {
    items::Item x = a;
    x.durability = b.durability;
    return x == b;
}

std::string Ledger::side() const {
    if (ours.empty()) return "nothing";
    std::vector<std::string> parts;
    for (const auto& [cell, entry] : ours) {
        std::string p = fmt::format("cell {}: {}", cell, item_log(entry.first));
        if (entry.second) p += fmt::format(" (from slot {})", *entry.second);
        parts.push_back(std::move(p));
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

// Lists what the hero owned when the trade ended, bag and table together, for settle to match
// against the server's list. With 10 items in `inventory` and 2 in `ours`, e.items holds 12, so it
// expects offered items to be gone from `inventory`.
Ended Ledger::ending(std::optional<std::uint8_t> result, std::string_view reason, const Bag& inventory, float now) const {
    Ended e;
    for (const auto& [slot, item] : inventory) e.items.push_back(item);
    for (const auto& [cell, entry] : ours) {
        e.items.push_back(entry.first);
        e.ours.push_back({cell, entry.first, entry.second});
    }
    e.reason = std::string(reason);
    e.at = now;
    e.result = result;
    return e;
}

void Ledger::cancel(std::string_view reason, const Bag& inventory, float now) {
    if (!open) return;
    // `ours` stays filled after a cancel, so done can still log our side; settle or the ledger
    // system's timeout clears it.
    open = false;
    engine::log::info("trade: we cancel ({}); our side: {}", reason, side());
    ended = ending(std::nullopt, reason, inventory, now);
}

// Compares the last-seen `bag` with the current inventory and returns the first slot that held
// this item and no longer does. With equal items in slots 12 and 20 and only 20 emptied, 12 is
// skipped and 20 is returned.
std::optional<std::uint8_t> Ledger::origin(const items::Item& item, const Bag& inventory) const {
    for (const auto& [slot, seen] : bag) {
        if (!same(seen, item)) continue;
        const auto now = inventory.find(slot);
        if (now == inventory.end() || !same(now->second, item)) return slot;
    }
    return std::nullopt;
}

void Ledger::sync(const Bag& grid, const Bag& inventory) {
    // Items gone from their cell; those that reappear in a new cell moved on the table.
    std::vector<std::pair<std::uint8_t, std::pair<items::Item, std::optional<std::uint8_t>>>> dropped;
    for (auto it = ours.begin(); it != ours.end();) {
        const auto g = grid.find(it->first);
        // This comparison includes durability. An item whose durability changed in place is
        // dropped here, turns up as fresh in the same cell, and keeps its origin through the
        // looser same() match below.
        if (g != grid.end() && g->second == it->second.first) {
            ++it;
            continue;
        }
        dropped.emplace_back(it->first, it->second);
        it = ours.erase(it);
    }
    std::vector<std::uint8_t> fresh;
    for (const auto& [cell, item] : grid)
        if (!ours.contains(cell)) fresh.push_back(cell);
    // Marks dropped entries already matched, so one dropped item can't account for two fresh cells
    // holding equal items.
    std::vector<bool> taken(dropped.size(), false);
    for (const std::uint8_t cell : fresh) {
        const items::Item& item = grid.at(cell);
        std::size_t k = 0;
        for (; k < dropped.size(); ++k)
            if (!taken[k] && same(dropped[k].second.first, item)) break;
        if (k < dropped.size()) {
            taken[k] = true;
            engine::log::info("trade: our {} from cell {} to cell {}", item_log(item), dropped[k].first, cell);
            // A move on the table keeps the bag slot first recorded: an item from slot 20 moved
            // from cell 0 to cell 5 still has origin 20.
            ours[cell] = {item, dropped[k].second.second};
            continue;
        }
        const auto from = origin(item, inventory);
        engine::log::info("trade: our {} into cell {}, from {}", item_log(item), cell,
                          from ? fmt::format("bag slot {}", *from) : std::string("a slot not seen"));
        // The inventory may not have let the item go yet, so the ledger system tries these cells
        // again on later runs.
        if (!from) unplaced.push_back(cell);
        ours[cell] = {item, from};
    }
    for (std::size_t k = 0; k < dropped.size(); ++k)
        if (!taken[k])
            engine::log::info("trade: our {} out of cell {}, back to the bag", item_log(dropped[k].second.first), dropped[k].first);
}

void Ledger::start(const Bag& inventory) {
    *this = Ledger{};
    bag = inventory;
    open = true;
    std::vector<std::string> list;
    for (const auto& [slot, item] : bag) list.push_back(fmt::format("{}:{}", slot, item_log(item)));
    engine::log::info("trade: our bag at the start ({} items): {}", bag.size(), fmt::join(list, ", "));
}

void Ledger::done(std::uint8_t result, const Bag& inventory, float now) {
    engine::log::info("trade: result {} ({}); our side: {}", result, result_name(result), side());
    // After our own cancel `ended` already exists and keeps its reason and items; the result is
    // filled in and the new time restarts the LEDGER_WAIT count.
    if (!ended) ended = ending(std::nullopt, "the server ended it", inventory, now);
    ended->result = result;
    ended->at = now;
    open = false;
}

void Ledger::settle(const std::vector<std::pair<std::uint8_t, items::Item>>& received) {
    if (!ended || !ended->result) return;
    const Ended e = std::move(*ended);
    // Emptied before the matching, so a later inventory list stops at the check above and the same
    // trade isn't settled twice.
    ended.reset();
    const std::uint8_t r = *e.result;
    std::vector<items::Item> owned = e.items;
    if (r == 1)
        for (const Offered& o : e.ours) {
            engine::log::info("trade: gave {} (cell {})", item_log(o.item), o.cell);
            // One copy goes per offered item: with three equal items owned and one given, two are
            // still expected back.
            const auto it = std::ranges::find_if(owned, [&](const items::Item& i) { return same(i, o.item); });
            if (it != owned.end()) owned.erase(it);
        }
    std::vector<std::pair<std::uint8_t, items::Item>> left = received;
    Settled s;
    for (const items::Item& item : owned) {
        const auto it = std::ranges::find_if(left, [&](const auto& p) { return same(p.second, item); });
        if (it == left.end()) {
            s.missing.push_back(item);
            continue;
        }
        s.back.emplace_back(it->first, item);
        // A matched entry is used up, so equal items are matched by count, and what remains in
        // `left` was not among the items expected back.
        left.erase(it);
    }
    if (r != 1)
        for (const Offered& o : e.ours) {
            const auto it = std::ranges::find_if(s.back, [&](const auto& p) { return same(p.second, o.item); });
            if (it == s.back.end()) continue;
            engine::log::info("trade: our {} (cell {}, from slot {}) is back in slot {}", item_log(o.item), o.cell,
                              o.origin ? std::to_string(*o.origin) : std::string("?"), it->first);
        }
    for (const items::Item& item : s.missing) {
        const auto it = std::ranges::find_if(e.ours, [&](const Offered& o) { return same(o.item, item); });
        const std::string where = it != e.ours.end() ? fmt::format("offered in cell {}", it->cell) : std::string("in the bag");
        engine::log::warn("trade: {} ({}) is not in the inventory the server sent after the trade ({}, result {}): the server "
                          "kept it",
                          item_log(item), where, e.reason, r);
    }
    for (const auto& [slot, item] : left)
        engine::log::info("trade: {} {} slot {}", r == 1 ? "got" : "the server also lists", item_log(item), slot);
    engine::log::info("trade: settled ({}): {} items back, {} missing", e.reason, s.back.size(), s.missing.size());
    settled = std::move(s);
    ours.clear();
}

}  // namespace trade
