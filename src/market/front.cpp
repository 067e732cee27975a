// The readers of the web front's answers to the market (JSON bodies into rows, the hero's
// store and a kind's prices) and the storing of an answer in market::Market: pure functions
// of the bytes the fetch threads (web.cpp) got, so any body a front sends reads the same here
// and in the fuzz target.
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "market/web.hpp"
#include "vocab/inventory/inventory.hpp"

namespace market {

using player_info::J;

namespace {

// Two items differing above the low six bits still match: 0x41 and 0x01 both compare as 0x01.
constexpr std::uint8_t EXCELLENT_BITS = 0x3F;
// Both ends are included, so slots 12 and 203 count and 11 and 204 do not.
constexpr std::uint8_t FIRST_CARRIED = 12, LAST_CARRIED = 203;

// The "listings" array of a top-level object; an empty one when it has none.
std::optional<J::Arr> listings_of(std::string_view body) {
    std::optional<J> doc = player_info::document(body);
    // None means the body did not read, and apply then keeps what it has. An object without the
    // list gives an empty array instead, which replaces the old rows with nothing.
    if (!doc || !doc->obj()) return std::nullopt;
    for (J::Member& member : std::get<J::Obj>(doc->v))
        if (member.first == "listings") {
            // The first member of that name decides: {"listings": 5} gives an empty array, not a
            // failure. The array can be moved out because doc is local.
            if (auto* list = std::get_if<J::Arr>(&member.second.v)) return std::move(*list);
            return J::Arr{};
        }
    return J::Arr{};
}

// The price object's currency and amount; none without a string "kind".
std::optional<std::pair<std::uint8_t, std::uint32_t>> price_of(const J& entry) {
    const J* price = entry.get("price");
    if (!price || !price->obj()) return std::nullopt;
    const J* kind = price->get("kind");
    if (!kind || !kind->str()) return std::nullopt;
    const J* amount = price->get("amount");
    // A missing or non-numeric amount becomes 0 and does not drop the entry, so a price with an
    // unlisted kind and no amount reads as (3, 0).
    return std::pair(currency_of(*kind->str()), amount && amount->num() ? whole(*amount->num()) : 0u);
}

bool same_for_stall(const items::Item& a, const items::Item& b) {
    return a.group == b.group && a.number == b.number && a.level == b.level && a.option == b.option && a.luck == b.luck &&
           a.skill == b.skill && a.ancient == b.ancient && (a.excellent & EXCELLENT_BITS) == (b.excellent & EXCELLENT_BITS);
}

std::string days_text(const std::vector<std::uint32_t>& days) {
    std::string out = "[";
    for (std::size_t i = 0; i < days.size(); ++i) out += fmt::format("{}{}", i ? ", " : "", days[i]);
    return out + "]";
}

// Pairs each store entry with the first carried item that matches it and is not yet taken. With
// two alike items in slots 12 and 20, met in that order, and entries priced 50 gold and then zen,
// slot 12 gets 50 and the zen entry takes slot 20 and raises `other` to 1. An entry that matches
// nothing carried is left out of both counts.
void store_stall(Market& m, const std::vector<StallEntry>& entries, const inventory::Inventory& inv) {
    std::vector<std::pair<std::uint8_t, const items::Item*>> carried;
    for (const auto& [slot, item] : inv.items)
        if (slot >= FIRST_CARRIED && slot <= LAST_CARRIED) carried.emplace_back(slot, &item);
    // Marks by position in `carried`, so that two equal entries claim two different slots instead
    // of the same one twice.
    std::vector<bool> taken(carried.size(), false);
    std::vector<std::pair<std::uint8_t, std::uint32_t>> gold;
    std::uint32_t other = 0;
    for (const StallEntry& e : entries) {
        for (std::size_t i = 0; i < carried.size(); ++i) {
            if (taken[i] || !same_for_stall(*carried[i].second, e.item)) continue;
            taken[i] = true;
            if (e.gold) gold.emplace_back(carried[i].first, *e.gold);
            else ++other;
            break;
        }
    }
    engine::log::info("market: my stall: {} items in the bag priced in Kessa Gold, {} priced otherwise", gold.size(), other);
    // Both results are replaced together, so the gold list and the count of the rest come from the
    // same answer.
    m.my_gold = std::move(gold);
    m.other_priced = other;
}

}  // namespace

// [SECTION] Readers

std::uint32_t whole(double v) {
    if (!(v > 0)) return 0;  // NaN too
    // Capped before the cast, since converting a double that does not fit the integer type is
    // undefined. 5e9 gives 4294967295, while 2.9 is cut to 2.
    if (v >= double(std::numeric_limits<std::uint32_t>::max())) return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(v);
}

// The codes are those of Row::currency. The match is exact, so "Gold" with a capital falls to 3
// like any unknown kind.
std::uint8_t currency_of(std::string_view kind) {
    if (kind == "gold") return 0;
    if (kind == "zen") return 1;
    if (kind == "bless") return 2;
    return 3;
}

std::vector<Row> stall_rows(const J::Arr& entries, std::string_view label) {
    std::vector<Row> out;
    for (const J& e : entries) {
        if (!e.obj()) continue;
        // An entry is skipped here when "clerk" is the boolean true; a missing or non-boolean
        // value lets it through.
        if (const J* clerk = e.get("clerk"); clerk && clerk->boolean() && *clerk->boolean()) continue;
        const J* server = e.get("server");
        if (!server || !server->str() || *server->str() != label) continue;
        const J* item_json = e.get("item");
        const auto item = item_json ? player_info::item_of(*item_json) : std::nullopt;
        const auto price = price_of(e);
        const J* seller = e.get("seller");
        if (!item || !price || !seller || !seller->str()) continue;
        // Tested after the filters and before the push, so the message appears only when one more
        // usable entry exists than fits. A list with exactly STALL_ROWS_MOST usable entries logs
        // nothing.
        if (out.size() == STALL_ROWS_MOST) {
            engine::log::info("market: the front's store list holds more than {} rows; the rest are left out", STALL_ROWS_MOST);
            break;
        }
        Row r;
        r.seller = *seller->str();
        r.item = *item;
        r.price = price->second;
        r.stall = true;
        r.currency = price->first;
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::vector<Row>> read_stalls(std::string_view body, std::string_view label) {
    const auto list = listings_of(body);
    if (!list) return std::nullopt;
    return stall_rows(*list, label);
}

// Entries priced in something other than gold are kept here, because store_stall has to match them
// to bag items and count them as priced otherwise.
std::optional<std::vector<StallEntry>> read_stall(std::string_view body) {
    const auto list = listings_of(body);
    if (!list) return std::nullopt;
    std::vector<StallEntry> out;
    for (const J& e : *list) {
        const J* state = e.get("state");
        if (!state || !state->str() || *state->str() != "live") continue;
        const J* item_json = e.get("item");
        const auto item = item_json ? player_info::item_of(*item_json) : std::nullopt;
        if (!item) continue;
        StallEntry entry{*item, std::nullopt};
        const J* price = e.get("price");
        const J* kind = price ? price->get("kind") : nullptr;
        const J* amount = price ? price->get("amount") : nullptr;
        // The amount is compared before it is cut to a whole number: 0.5 leaves `gold` empty
        // instead of storing a price of 0, and the entry then counts as priced otherwise.
        if (kind && kind->str() && *kind->str() == "gold" && amount && amount->num() && *amount->num() >= 1)
            entry.gold = whole(*amount->num());
        out.push_back(std::move(entry));
    }
    return out;
}

// A day without a numeric "med" is left out, not stored as 0, so [{"med": 5}, {}, {"med": 7}]
// gives [5, 7] and positions do not stand for calendar days.
std::vector<std::uint32_t> decode_hist(const J::Arr& days) {
    std::vector<std::uint32_t> out;
    for (const J& d : days)
        if (const J* med = d.obj() ? d.get("med") : nullptr; med && med->num()) out.push_back(whole(*med->num()));
    return out;
}

std::optional<History> read_hist(std::string_view body, Kind kind) {
    const std::optional<J> doc = player_info::document(body);
    if (!doc || !doc->obj()) return std::nullopt;
    History h;
    // The kind comes from the caller, not from the body, so the history is filed under what was
    // asked for.
    h.group = kind.first;
    h.index = kind.second;
    if (const J* days = doc->get("days"); days && days->arr()) h.days = decode_hist(*days->arr());
    // Drops from the front, which keeps the newest days as long as the list runs oldest first. The
    // size test must come first: with fewer entries, end() - HIST_DAYS would lie before begin().
    if (h.days.size() > HIST_DAYS) h.days.erase(h.days.begin(), h.days.end() - HIST_DAYS);
    if (const J* week = doc->get("kind"); week && week->obj()) {
        // Without a numeric value the median stays none and `sold` stays 0; neither makes the read
        // fail.
        if (const J* med = week->get("median7"); med && med->num()) h.median = whole(*med->num());
        if (const J* sold = week->get("sold7"); sold && sold->num()) h.sold = whole(*sold->num());
    }
    return h;
}

// [SECTION] Storing

void apply(Market& m, Fetched answer, const inventory::Inventory& inv) {
    // One handler for each answer type, all in the same order: the status, then whether the body
    // read, then the store. Failing either test logs and leaves the market as it was.
    struct V {
        Market& m;
        const inventory::Inventory& inv;
        bool ok(std::uint16_t status) const {
            if (status != 200) engine::log::info("market: front answered {}", status);
            return status == 200;
        }
        void operator()(FetchedKinds::Stalls& a) const {
            if (!ok(a.status)) return;
            if (!a.rows) return engine::log::info("market: the front's store list does not read; the rows stay");
            engine::log::info("market: {} stall listings of {} read", a.rows->size(), a.label);
            m.stall_rows = std::move(*a.rows);
        }
        void operator()(FetchedKinds::Stall& a) const {
            if (!ok(a.status)) return;
            if (!a.entries) return engine::log::info("market: the front's copy of my stall does not read; it stays");
            store_stall(m, *a.entries, inv);
        }
        void operator()(FetchedKinds::Hist& a) const {
            if (!ok(a.status)) return;
            if (!a.hist)
                return engine::log::info("market: the front's prices of {}/{} do not read; they stay", a.kind.first, a.kind.second);
            const History& h = *a.hist;
            engine::log::info("market: prices of {}/{}: median {} of {} sold in 7 days, days {}", h.group, h.index,
                              h.median ? std::to_string(*h.median) : "none", h.sold, days_text(h.days));
            // The move comes after the log line because `h` refers into the value being moved. The
            // stored group and index let check_price see whether the prices held are already those
            // of the item's kind.
            m.hist = std::move(a.hist);
        }
    };
    // The cast names the variant base and keeps it a mutable reference, which the handlers need to
    // move rows and history out of `answer`.
    std::visit(V{m, inv}, static_cast<std::variant<FetchedKinds::Stalls, FetchedKinds::Stall, FetchedKinds::Hist>&>(answer));
}

}  // namespace market
