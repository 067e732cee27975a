// The small world's trader (trade.hpp).
#include "support/server/trade.hpp"

#include "net/frames.hpp"
#include "support/server/model_looks_world.hpp"
#include "support/server/world.hpp"
#include "support/server/world_items.hpp"

namespace testserver {

namespace {

// Longer names are cut at 10 bytes and shorter ones padded with zeros, so a name of exactly 10
// carries no terminator.
Bytes name10(std::string_view name) {
    Bytes b(10, 0);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 10), b.begin());
    return b;
}

// The first value fills the high nibble of byte 0 and bits 8 to 11 of the second share its low
// nibble: {14, 13, 0, 1} becomes E0 0D 00 01 00.
Bytes record(const std::array<std::uint16_t, 4>& k) {
    return {std::uint8_t(k[0] << 4 | (k[1] >> 8 & 0x0F)), std::uint8_t(k[1]), std::uint8_t(k[2]), std::uint8_t(k[3]), 0x00};
}

Bytes with(Bytes head, const Bytes& more) {
    head.insert(head.end(), more.begin(), more.end());
    return head;
}

Bytes button(std::uint8_t state) { return frame(net::C1, {0x3C, state}); }
Bytes ended(std::uint8_t result) { return frame(net::C1, {0x3D, result}); }

}  // namespace

namespace {

constexpr std::string_view STALL_TITLE = "Potions and jewels";
constexpr std::uint8_t STALL_SHIFT = 52;  // the buy request counts the store slots 52 lower

// The length is two bytes, high byte first, and counts the 3 header bytes as well as the body.
Bytes c2(const Bytes& body) {
    const std::size_t n = body.size() + 3;
    Bytes f{0xC2, std::uint8_t(n >> 8), std::uint8_t(n)};
    f.reserve(n);
    for (std::uint8_t b : body) f.push_back(b);
    return f;
}

Bytes title36(std::string_view t) {
    Bytes b(36, 0);
    std::copy_n(t.begin(), std::min<std::size_t>(t.size(), 36), b.begin());
    return b;
}

Bytes key_bytes(std::uint16_t key) { return {std::uint8_t(key >> 8), std::uint8_t(key)}; }

}  // namespace

// Assigning the whole map restocks the stall, so wares sold earlier are back after each call. The
// keys are store slots.
void StallPlay::enter() {
    wares_ = {{204, {{14, 13, 0, 1}, 3}}, {205, {{14, 3, 0, 3}, 1}}};  // a Jewel of Bless, Large Healing Potions
}

Bytes StallPlay::title() const {
    return c2(with(with({0x3F, 0x00, 1}, key_bytes(TINTED_PLAYER_ID)), title36(STALL_TITLE)));
}

// The full list and the update differ only in the sub-code. Each ware takes 14 bytes: the price
// low byte first, four zeros, the slot and the 5-byte item record.
Bytes StallPlay::wares(bool update) const {
    Bytes b = with(with({0x3F, std::uint8_t(update ? 0x13 : 0x05), 1}, key_bytes(TINTED_PLAYER_ID)),
                   with(name10(TINTED_NAME), title36(STALL_TITLE)));
    b.push_back(std::uint8_t(wares_.size()));
    for (const auto& [slot, w] : wares_) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(w.price >> (8 * i)));
        b.insert(b.end(), {0, 0, 0, 0, slot});
        const Bytes r = record(w.item);
        b.insert(b.end(), r.begin(), r.end());
    }
    return c2(b);
}

std::optional<Answer> StallPlay::answer(const Bytes& f, Stock& stock) {
    if (f.size() < 6 || f[0] != net::C3 || f[2] != 0x3F || (f[3] != 0x05 && f[3] != 0x06)) return std::nullopt;
    if (std::uint16_t((f[4] & 0x7F) << 8 | f[5]) != TINTED_PLAYER_ID) return std::nullopt;
    if (f[3] == 0x05) return Answer{{wares(false)}};
    // The slot is byte 16, so a shorter frame is handled like an unknown ware. A request for 152
    // means store slot 204.
    const auto it = f.size() >= 17 ? wares_.find(std::uint8_t(f[16] + STALL_SHIFT)) : wares_.end();
    // The item goes into the bag before the ware is erased, so a full bag leaves the stall as it
    // was.
    const std::optional<std::uint8_t> bag = it != wares_.end() ? stock.put(it->second.item) : std::nullopt;
    if (!bag) return Answer{{frame(net::C1, {0x3F, 0x06, 0, 0, 3, 0})}};  // 3: that ware is gone (or no room)
    Bytes bought{0x3F, 0x06, 0, 0, 1, *bag};
    const Bytes r = record(it->second.item);
    bought.insert(bought.end(), r.begin(), r.end());
    wares_.erase(it);
    return Answer{{frame(net::C1, bought), wares(true)}};
}

Bytes trade_request_frame() { return frame(net::C3, with({0x36}, name10(WORLD_PLAYER_NAME))); }

// Clears what one trade builds up; ask_after_ and again_ are left alone, so the asking schedule
// survives.
void TradePlay::enter() {
    asked_ = trading_ = their_ok_ = false;
    asked_at_.reset();
    trades_ = 0;
    hero_zen_ = 0;
    table_.clear();
}

// An ask_after_ of zero or less turns the asking off. The first request needs both asked_ and
// asked_at_ unset; repeats count from the latest request, so with again_ at 5 s one sent at 3 s is
// followed no sooner than 8 s, and not during a trade.
void TradePlay::tick(std::chrono::milliseconds t, std::vector<Bytes>& out) {
    if (ask_after_.count() <= 0 || t < ask_after_) return;
    const bool first = !asked_at_ && !asked_;
    const bool anew = asked_at_ && again_.count() > 0 && !trading_ && t >= *asked_at_ + again_;
    if (!first && !anew) return;
    asked_ = true;
    asked_at_ = t;
    out.push_back(trade_request_frame());
}

// The trader accepts at once: their_ok_ and the closing button(1) must agree, since the hero's
// accept is ignored while their_ok_ is false.
Answer TradePlay::open() {
    trading_ = true;
    their_ok_ = true;
    Answer a;
    Bytes opened = with({0x37, 0x01}, name10(WORLD_PLAYER_NAME));
    opened.push_back(std::uint8_t(TRADER_LEVEL >> 8));
    opened.push_back(std::uint8_t(TRADER_LEVEL));
    a.frames.push_back(frame(net::C1, opened));
    a.frames.push_back(frame(net::C1, with({0x39, 0x00}, record(TRADER_ITEM))));
    a.frames.push_back(frame(net::C1, {0x3B, 0x00, std::uint8_t(TRADER_ZEN), std::uint8_t(TRADER_ZEN >> 8),
                                       std::uint8_t(TRADER_ZEN >> 16), std::uint8_t(TRADER_ZEN >> 24)}));
    a.frames.push_back(button(1));
    return a;
}

// The offer changed: both accepts go off, and the trader accepts again.
Bytes TradePlay::changed() const { return button(2); }

// Settles the trade against the stock, then resets for the next one. Offered items left the bag
// when they were laid on the table, so a completed trade just drops them and a cancelled one puts
// each back in the slot it came from.
Answer TradePlay::finish(Stock& stock, bool done) {
    Answer a{{ended(done ? 1 : 0)}};
    if (done) {
        (void)stock.put(TRADER_ITEM);
        // Offered zen stays in the stock until here: with 1000 held, 200 offered and 500 from the
        // trader, the hero ends with 1300.
        stock.set_zen(stock.zen() - hero_zen_ + TRADER_ZEN);
    } else {
        for (const auto& [cell, kept] : table_) (void)stock.put(kept.second, kept.first);
    }
    a.frames.push_back(stock.list());
    a.frames.push_back(frame(net::C3, {0x22, 0xFE, std::uint8_t(stock.zen() >> 24), std::uint8_t(stock.zen() >> 16),
                                       std::uint8_t(stock.zen() >> 8), std::uint8_t(stock.zen())}));
    // enter() wipes these too, so they are saved around it. asked_ is then set by hand: after a
    // trade the client opened itself, asked_at_ is still empty, and the trader would otherwise
    // make its first request now.
    const auto kept_at = asked_at_;
    const unsigned ended = trades_ + 1;
    enter();
    asked_ = true;
    asked_at_ = kept_at;
    trades_ = ended;
    return a;
}

std::optional<Answer> TradePlay::answer(const Bytes& f, Stock& stock) {
    if (f.size() >= 5 && f[0] == net::C3 && f[2] == 0x36) {
        const std::uint16_t key = std::uint16_t((f[3] & 0x7F) << 8 | f[4]);
        if (key != WORLD_PLAYER_ID || trading_) return Answer{};
        return open();
    }
    if (f.size() >= 4 && f[0] == net::C1 && f[2] == 0x37) return f[3] == 1 && !trading_ ? open() : Answer{};
    // Without an open trade the remaining frames, item moves among them, belong to other handlers.
    if (!trading_) return std::nullopt;
    if (f.size() >= 3 && f[0] == net::C1 && f[2] == 0x3D) return finish(stock, false);
    if (f.size() >= 8 && f[0] == net::C1 && f[2] == 0x3A) {
        const std::uint32_t zen = std::uint32_t(f[4]) | std::uint32_t(f[5]) << 8 | std::uint32_t(f[6]) << 16 | std::uint32_t(f[7]) << 24;
        // A refused amount leaves the earlier offer in force.
        if (zen > stock.zen()) return Answer{{frame(net::C1, {0x3A, 0x00})}};
        hero_zen_ = zen;
        return Answer{{frame(net::C1, {0x3A, 0x01}), changed(), button(1)}};
    }
    if (f.size() >= 4 && f[0] == net::C1 && f[2] == 0x3C) {
        if (f[3] != 1 || !their_ok_) return Answer{};
        return finish(stock, !cancelling());
    }
    // Only moves with the trade table (place 1) at either end are taken here; the rest fall
    // through as nullopt.
    if (f.size() >= 7 && f[0] == net::C3 && f[2] == 0x24 && (f[3] == 1 || f[5] == 1)) {
        const std::uint8_t from_place = f[3], from = f[4], to_place = f[5], to = f[6];
        if (from_place == 0 && to_place == 1) {
            const auto item = stock.take(from);
            // The item is already out of the bag when the target is checked, so a taken cell or
            // one past 31 has to put it back before refusing.
            if (!item || table_.contains(to) || to >= 32) {
                if (item) (void)stock.put(*item, from);
                return Answer{{frame(net::C3, {0x24, 0xFF, 0x00})}};
            }
            table_[to] = {from, *item};
            return Answer{{frame(net::C3, with({0x24, 0x01, to}, record(*item))), changed(), button(1)}};
        }
        if (from_place == 1 && to_place == 0 && table_.contains(from)) {
            const auto item = table_.at(from).second;
            // The bag takes the item before the table lets go of it, so a full bag loses nothing.
            // The reply names the slot put() returned rather than the one asked for.
            const auto at = stock.put(item, to);
            if (!at) return Answer{{frame(net::C3, {0x24, 0xFF, 0x00})}};
            table_.erase(from);
            return Answer{{frame(net::C3, with({0x24, 0x00, *at}, record(item))), changed(), button(1)}};
        }
        // Moves from one table cell to another end here too and are refused.
        return Answer{{frame(net::C3, {0x24, 0xFF, 0x00})}};
    }
    return std::nullopt;
}

}  // namespace testserver
