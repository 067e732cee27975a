// The market's confirmations: a "yes" to a buying, listing or store question becomes requests
// (a single purchase on its own, everything else a batch that replaces the queue); a "no"
// only says so in the log.
#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "market/act.hpp"
#include "market/systems.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"

namespace market {

namespace {

// The row is looked up again by id when the "yes" arrives, so the request carries the price the
// list holds now, and a listing that has left the list is not bought.
void buy(Market& m, std::uint32_t id) {
    const auto row = std::ranges::find(m.listings, id, &Row::id);
    if (row == m.listings.end()) return;  // the list changed while the box was open
    engine::log::info("market: buy #{} at {} Kessa Gold", id, row->price);
    if (m.singles.size() >= SINGLES_MAX) return engine::log::info("market: {} requests wait already; this one is dropped", SINGLES_MAX);
    // Sent on its own, never as a step of a batch under way.
    m.singles.push_back(Req::Buy{id, row->price});
}

void list(Act& a, std::uint32_t price) {
    Market& m = a.m;
    if (!m.sell_slot) return;
    const auto [n, lot] = sell_count(m.sell_slot, a.fields, a.inv);
    // The slots are worked out at the answer, not at the question: with five alike items in the
    // bag and a count of 3, the first three slots from likes() are listed.
    std::vector<std::uint8_t> slots = likes(a.inv, *m.sell_slot);
    if (slots.size() > n) slots.resize(n);
    if (slots.empty()) return engine::log::info("market: the sell slot's item is gone; nothing listed");
    engine::log::info("market: list slots {} for {} Kessa Gold each, {} days{}", text::debug(slots), price, m.days, lot ? ", one lot" : "");
    // Cleared only past the checks above, so an item that is gone leaves a batch under way as it
    // was.
    m.queue.clear();
    if (lot) {
        // One request carries all the slots, so there are no steps to count, and the batch of the
        // replaced queue goes.
        m.batch.reset();
        m.queue.push_back(Req::Lot{std::move(slots), price});
        return;
    }
    const auto at = a.inv.items.find(*m.sell_slot);
    m.batch = Batch{"Listed", at == a.inv.items.end() ? std::string() : list_name(at->second), std::uint32_t(slots.size()), 0};
    for (std::uint8_t s : slots) m.queue.push_back(Req::List{s, price});
}

}  // namespace

void list_stall(Act& a) {
    Market& m = a.m;
    // Built before my_gold is emptied below, since the requests come from it; a second call then
    // finds no prices to list.
    const auto reqs = stall_reqs(m.my_gold, a.inv);
    m.batch = Batch{"Listed", "showcase listings", std::uint32_t(reqs.size()), 0};
    m.queue.assign(reqs.begin(), reqs.end());
    m.my_gold.clear();
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> buy_many(Market& m, std::uint32_t count) {
    auto picks = cheapest(ladder_rows(m), count, mine_ids(m));
    m.batch = Batch{"Bought", variant_label(m), std::uint32_t(picks.size()), 0};
    m.queue.clear();
    for (const auto& [id, price] : picks) m.queue.push_back(Req::Buy{id, price});
    return picks;
}

void answer(Act& a, const ui::Answer& ans) {
    Market& m = a.m;
    const bool ours = ans.id == ASK_BUY || ans.id == ASK_LIST || ans.id == ASK_STALL || ans.id == ASK_BUY_QTY;
    if (!ours) return;
    if (!ans.yes) return engine::log::info("market: {} cancelled", ans.id);
    // The meaning of `code` depends on the question: a listing id here, the price each for a
    // listing, the number of pieces for a quantity purchase.
    if (ans.id == ASK_BUY) return buy(m, ans.code);
    if (ans.id == ASK_LIST) return list(a, ans.code);
    if (ans.id == ASK_STALL) {
        // Logged before list_stall, which empties my_gold; afterwards both figures would be 0.
        engine::log::info("market: listing {} stall items in {} listings", m.my_gold.size(), stall_reqs(m.my_gold, a.inv).size());
        return list_stall(a);
    }
    if (!m.kind) return;
    const std::string label = variant_label(m);
    const auto picks = buy_many(m, ans.code);
    std::vector<std::string> shown;
    for (const auto& [id, price] : picks) shown.push_back(fmt::format("#{} {}", id, price));
    engine::log::info("market: buying {} of {}/{} {} ({})", picks.size(), m.kind->first, m.kind->second, label, fmt::join(shown, ", "));
    // With no picks, buy_many has still cleared the queue and set a batch of 0 steps; that empty
    // batch is taken away again.
    if (picks.empty()) m.batch.reset();
}

}  // namespace market
