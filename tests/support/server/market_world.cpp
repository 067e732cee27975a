/*
 * Plays a market held in memory: answer() takes a client frame, opens the market on the talk with
 * the clerk and hands later requests to request(), which picks a handler by sub-code. Listings sit
 * in listings_ while on sale and move to held_ when bought or withdrawn, until collect() puts them
 * in the bag. The handlers change that state and the hero's Stock first and then build their
 * replies, so the frames show the result. Reply sub-codes are numbered apart from request ones:
 * request 0x06 is answered by 0x02 and 0x04.
 */
#include "support/server/market_world.hpp"

#include <algorithm>
#include <string_view>

#include "support/server/le.hpp"
#include "support/server/world_items.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t HEAD = 0x7C;
constexpr std::uint32_t DAY = 86400;
constexpr std::uint8_t DONE = 0, REFUSED = 1;
constexpr std::uint8_t SLOTS = 20, DAILY = 10, CUT = 5;
constexpr std::array<std::uint32_t, 3> FEES = {1000, 2500, 5000};
constexpr std::uint32_t MIN_CUT = 1, MIN_PRICE = 1, MAX_PRICE = 100000;

void item(Bytes& b, const std::array<std::uint16_t, 4>& it) {
    const Bytes w = Stock::wire(it);
    b.push_back(std::uint8_t(w.size()));
    b.insert(b.end(), w.begin(), w.end());
}
Bytes market(std::uint8_t sub, const Bytes& rest) {
    Bytes body{HEAD, sub};
    body.insert(body.end(), rest.begin(), rest.end());
    return frame(0xC2, body);
}
// `sub` names the request being answered, while the frame's own sub-code is 0x03 for every result.
// The text has no length or terminator; it runs to the end of the frame.
Bytes result(std::uint8_t sub, std::uint8_t outcome, std::string_view text) {
    Bytes rest{sub, outcome};
    rest.insert(rest.end(), text.begin(), text.end());
    return market(0x03, rest);
}

}  // namespace

// Any period other than 1 or 3 days costs the last fee, so 7 days gives 5000.
std::uint32_t listing_fee(std::uint8_t days) { return FEES[days == 1 ? 0 : days == 3 ? 1 : 2]; }

Bytes clerk_in_view() {
    const Dweller& d = WORLD_CLERK;
    return frame(0xC2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8), std::uint8_t(d.number),
                        d.x, d.y, d.x, d.y, 0x00, 0x00});
}

// Ids run on across the offers: the 467 listings get 1000 to 1466, and the first one the hero adds
// gets 1467. The price rises by one every third listing, so the 450 Jewels of Bless go from 30 to
// 179. The role stays empty, which marks a listing as not the hero's.
MarketPlay::MarketPlay(MarketOptions options) : options_(options) {
    for (const Offer& o : WORLD_OFFERS)
        for (std::uint16_t i = 0; i < o.listings; ++i)
            listings_.push_back({next_id_++, {o.group, o.index, o.level, o.durability}, o.price + i / 3, DAY + 60u * i, {}, 1});
}

Bytes MarketPlay::rules() const {
    Bytes r;
    le32(r, zen_waiting_);
    le32(r, 0);  // gold on its way
    le32(r, gold_);
    // Held items still count as used slots, so a withdrawal leaves this number unchanged and only
    // collecting lowers it.
    const auto own = std::ranges::count_if(listings_, [](const Listing& l) { return l.role.has_value(); });
    r.insert(r.end(), {std::uint8_t(own + std::ssize(held_)), SLOTS, listed_today_, DAILY});
    for (std::uint32_t fee : FEES) le32(r, fee);
    r.push_back(CUT);
    le32(r, MIN_CUT);
    le32(r, MIN_PRICE);
    le32(r, MAX_PRICE);
    r.insert(r.end(), {0x00, 7});  // not frozen, held 7 days
    le32(r, gold_);
    return market(0x00, r);
}

Bytes MarketPlay::kinds() const {
    std::vector<std::pair<std::array<std::uint16_t, 2>, std::pair<std::uint16_t, std::uint32_t>>> kinds;  // kind -> (count, lowest)
    for (const Listing& l : listings_) {
        // Level is not part of the key: the two Blade offers merge into one kind with 5 listings
        // and a lowest price of 120.
        const std::array<std::uint16_t, 2> k{l.item[0], l.item[1]};
        auto at = std::ranges::find(kinds, k, [](const auto& e) { return e.first; });
        if (at == kinds.end()) kinds.push_back({k, {1, l.price}});
        else at->second = {std::uint16_t(at->second.first + 1), std::min(at->second.second, l.price)};
    }
    Bytes r;
    le16(r, std::uint16_t(kinds.size()));
    for (const auto& [k, cp] : kinds) {
        le16(r, cp.first);
        le32(r, cp.second);
        item(r, {k[0], k[1], 0, 0});
    }
    return market(0x05, r);
}

Bytes MarketPlay::page(std::uint8_t group, std::uint16_t index, std::uint8_t level, std::uint16_t page) const {
    std::vector<const Listing*> of;
    for (const Listing& l : listings_)
        if (l.item[0] == group && l.item[1] == index && (level == 0xFF || l.item[2] == level)) of.push_back(&l);
    Bytes r{group};
    le16(r, index);
    r.insert(r.end(), {level, 0x00});
    le16(r, page);
    le16(r, std::uint16_t(of.size()));
    const std::size_t from = std::size_t(page) * WORLD_PAGE_ROWS;
    // The test keeps the unsigned subtraction from wrapping. Of 450 matches, page 2 starts at 400
    // and holds 50; page 3 would start at 600, so it is sent with no rows but still the total.
    const std::size_t n = from < of.size() ? std::min<std::size_t>(of.size() - from, WORLD_PAGE_ROWS) : 0;
    r.push_back(std::uint8_t(n));
    for (std::size_t i = from; i < from + n; ++i) {
        le32(r, of[i]->id);
        le32(r, of[i]->price);
        le32(r, of[i]->ends);
        item(r, of[i]->item);
    }
    return market(0x06, r);
}

Bytes MarketPlay::mine() const {
    Bytes r;
    le32(r, zen_waiting_);
    le32(r, 0);
    std::vector<const Listing*> own;
    for (const Listing& l : listings_)
        if (l.role) own.push_back(&l);
    for (const Listing& l : held_) own.push_back(&l);
    r.push_back(std::uint8_t(own.size()));
    for (const Listing* l : own) {
        le32(r, l->id);
        // The role is set on every row here: the loop above filters on it, and buy() and
        // withdraw() set it before they fill held_.
        r.insert(r.end(), {*l->role, 0x01});
        le32(r, l->price);
        le32(r, l->ends);
        item(r, l->item);
    }
    for (const Listing* l : own) {
        le16(r, l->count);
        le16(r, l->count);
    }
    return market(0x02, r);
}

Bytes MarketPlay::sold() const {
    Bytes r{1};  // one old sale, its zen the waiting zen
    le32(r, 900);
    r.push_back(0x00);  // zen
    le32(r, WORLD_MARKET_ZEN + 250);
    le32(r, 250);
    le32(r, WORLD_MARKET_ZEN);
    le32(r, 3 * DAY);
    item(r, {14, 14, 0, 1});
    return market(0x04, r);
}

// Every refusal returns before zen, bag or listings change, so a refused request costs nothing.
// The layouts differ: a single item has its slot at 4, days at 5 and price at 6 to 9; a lot has
// days at 4, price at 5 to 8, the number of slots at 9 and the slots from 10.
Answer MarketPlay::list(const Bytes& f, Stock& stock) {
    // 01 [slot][days][price] or 09 [days][price][n][slots]
    const bool lot = f[3] == 0x09;
    if (f.size() < 10) return {{result(f[3], REFUSED, "That request is malformed.")}};
    std::vector<std::uint8_t> slots;
    std::uint32_t price = 0;
    const std::uint8_t days = lot ? f[4] : f[5];
    if (lot) {
        price = u32_le(f, 5);
        const std::size_t n = f[9];
        if (f.size() < 10 + n) return {{result(f[3], REFUSED, "That request is malformed.")}};
        slots.assign(f.begin() + 10, f.begin() + 10 + std::ptrdiff_t(n));
    } else {
        slots = {f[4]};
        price = u32_le(f, 6);
    }
    if (slots.empty() || price < MIN_PRICE || price > MAX_PRICE) return {{result(f[3], REFUSED, "That price is not allowed.")}};
    if (listed_today_ >= DAILY) return {{result(f[3], REFUSED, "You listed enough for today.")}};
    std::vector<std::array<std::uint16_t, 4>> taken;
    for (std::uint8_t s : slots)
        if (!stock.at(s)) return {{result(f[3], REFUSED, "That item is not in your bag.")}};
    // The fee the rules announce for the period: once for a lot, once an item otherwise.
    const std::uint64_t fee = std::uint64_t(listing_fee(days)) * (lot ? 1 : slots.size());
    if (stock.zen() < fee) return {{result(f[3], REFUSED, "Not enough zen for the listing fee.")}};
    stock.set_zen(std::uint32_t(stock.zen() - fee));
    for (std::uint8_t s : slots) taken.push_back(*stock.take(s));
    // Role 0 marks the listing as the hero's own. A lot is one listing with a count, so it adds
    // one to today's listings whatever its size.
    listings_.push_back({next_id_++, taken.front(), price, 7 * DAY, 0, std::uint16_t(taken.size())});
    ++listed_today_;
    // The rules again, as after a purchase: the slots used and today's listings have grown.
    return {{result(f[3], DONE, "Your item is on sale."), stock.list(), stock.zen_frame(), mine(), rules()}};
}

Answer MarketPlay::buy(const Bytes& f) {
    if (f.size() < 12) return {{result(0x02, REFUSED, "That request is malformed.")}};
    const std::uint32_t id = u32_le(f, 4), price = u32_le(f, 8);
    const auto at = std::ranges::find(listings_, id, &Listing::id);
    if (at == listings_.end()) return {{result(0x02, REFUSED, "That listing is gone.")}};
    if (at->role) return {{result(0x02, REFUSED, "You cannot buy your own listing.")}};
    // The request carries the price the client expects, so a purchase at a stale price is refused
    // rather than charged differently.
    if (at->price != price) return {{result(0x02, REFUSED, "The price has changed.")}};
    if (gold_ < price) return {{result(0x02, REFUSED, "Not enough Kessa Gold.")}};
    gold_ -= price;
    Listing bought = *at;
    bought.role = 2;
    bought.ends = 7 * DAY;
    held_.push_back(bought);
    listings_.erase(at);
    return {{result(0x02, DONE, "Bought."), rules()}};
}

Answer MarketPlay::withdraw(const Bytes& f) {
    if (f.size() < 8) return {{result(0x03, REFUSED, "That request is malformed.")}};
    const auto at = std::ranges::find(listings_, u32_le(f, 4), &Listing::id);
    // This tests that a role is present, not its value: the hero's listings on sale have role 0
    // and pass, the others have none.
    if (at == listings_.end() || !at->role) return {{result(0x03, REFUSED, "That is not your listing.")}};
    Listing back = *at;
    back.role = 1;
    held_.push_back(back);
    listings_.erase(at);
    return {{result(0x03, DONE, "Withdrawn; collect it."), mine()}};
}

Answer MarketPlay::collect(const Bytes& f, Stock& stock) {
    if (f.size() < 8) return {{result(0x04, REFUSED, "That request is malformed.")}};
    // Only held_ is searched, so a listing still on sale has to be withdrawn first.
    const auto at = std::ranges::find(held_, u32_le(f, 4), &Listing::id);
    if (at == held_.end()) return {{result(0x04, REFUSED, "Nothing to collect there.")}};
    for (std::uint16_t i = 0; i < at->count; ++i)
        if (!stock.put(at->item)) return {{result(0x04, REFUSED, "Your bag is full."), stock.list()}};
    held_.erase(at);
    return {{result(0x04, DONE, "Collected."), stock.list(), mine(), rules()}};  // a slot came free
}

Answer MarketPlay::zen(Stock& stock) {
    if (zen_waiting_ == 0) return {{result(0x05, REFUSED, "No zen is waiting.")}};
    stock.add_zen(std::exchange(zen_waiting_, 0));
    return {{result(0x05, DONE, "Zen collected."), stock.zen_frame(), rules()}};
}

Answer MarketPlay::request(const Bytes& f, Stock& stock) {
    switch (f[3]) {
        case 0x01:
        case 0x09: return list(f, stock);
        case 0x02: return buy(f);
        case 0x03: return withdraw(f);
        case 0x04: return collect(f, stock);
        case 0x05: return zen(stock);
        case 0x06: return {{mine(), sold()}};
        case 0x07: return {{kinds()}};
        case 0x08: {
            if (f.size() < 12) return {};
            Answer a;
            if (options_.stray) a.frames.push_back(page(14, 3, 0xFF, 2));
            a.frames.push_back(page(f[4], std::uint16_t(f[5] | f[6] << 8), f[7], std::uint16_t(f[9] | f[10] << 8)));
            return a;
        }
        default: return Answer{};
    }
}

// nullopt means the frame is not the market's; an empty Answer means it is but gets no reply.
// open_ is never cleared, so one talk with the clerk opens the market for the life of the object.
std::optional<Answer> MarketPlay::answer(const Bytes& f, Stock& stock) {
    if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x30 && std::uint16_t(f[3] << 8 | f[4]) == WORLD_CLERK.id) {
        open_ = true;
        return Answer{{rules()}};
    }
    if (f.size() < 4 || f[0] != 0xC1 || f[2] != HEAD) return std::nullopt;
    if (!open_) return Answer{};
    // An unset `mute` equals no sub-code, so nothing is silenced by default.
    if (options_.mute == f[3]) return Answer{};
    return request(f, stock);
}

}  // namespace testserver
