// The small world's item requests. The frames follow the client's decoders: move answers C3 24
// (refused: FF), item placed C1 32, slot cleared C1 28, durability C1 2A, drop answers C1 23,
// ground items C2 20, talk answers C3 30, store lists C2 31, store prices C2 7B, item added
// C3 22, zen C3 22 FE, sale answers C3 33, vault protection C1 83 and zen C1 81.
#include "support/server/world_items.hpp"

#include <algorithm>

#include "items/item.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/info.hpp"
#include "items/item_info/price.hpp"
#include "items/kinds.hpp"
#include "support/items/item.hpp"
#include "support/server/world.hpp"

namespace testserver {
namespace {

// Bag slots run from 12 to 75, and BAG_END is exclusive. Slots below BAG are the worn ones, so
// comparing a target with BAG tells a bag move from putting an item on.
constexpr std::uint8_t BAG = 12, BAG_END = 76;  // the 8 x 8 bag; the world unlocks no extension bag
constexpr std::uint8_t SELL_FAIL = 0, SELL_DONE = 1;
constexpr std::uint8_t INVENTORY = 0, VAULT = 2, STORE = 4;
// The own store shares the item map with the bag and the worn items, at slots from 204. A frame
// counting 152 means slot 204, since 152 + 52 = 204.
constexpr std::uint8_t STORE_FIRST = 204, STORE_SHIFT = 52;  // store frames count the slots 52 lower
constexpr int VAULT_COLS = 8, VAULT_ROWS = 15;

// A kind the item table doesn't know counts as 1 x 1, so grid checks still work for it.
std::pair<int, int> size_of(std::uint8_t group, std::uint16_t number) {
    const auto k = items::item(group, number);
    return k ? std::pair{int(k->width), int(k->height)} : std::pair{1, 1};
}

bool in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

// The equipment slots a kind is worn in; none for kinds that are not worn.
std::vector<std::uint8_t> worn_in(std::uint8_t group, std::uint16_t n) {
    switch (group) {
        case 0: case 1: case 2: case 3: return {0, 1};
        case 4: return in(n, 8, 16) || in(n, 18, 19) ? std::vector<std::uint8_t>{0} : std::vector<std::uint8_t>{1};
        case 5: return {0};
        case 6: return {1};
        // The five armour groups map straight to slots 2 to 6: group 7 gives slot 2 and group 11
        // gives slot 6.
        case 7: case 8: case 9: case 10: case 11: return {std::uint8_t(group - 5)};
        case 12: return in(n, 0, 6) || in(n, 36, 43) || in(n, 49, 50) ? std::vector<std::uint8_t>{7} : std::vector<std::uint8_t>{};
        case 13:
            if (in(n, 0, 4) || n == 37) return {8};
            if (n == 5) return {1};
            if (in(n, 8, 10) || in(n, 20, 24) || in(n, 38, 45)) return {10, 11};
            if (in(n, 12, 13) || in(n, 25, 28)) return {9};
            if (n == 30) return {7};
            return {};
        default: return {};
    }
}

// For these kinds the durability byte is the number of pieces in the stack. into_bag() adds two
// such counts together and use() takes one off.
bool potion(std::uint8_t group, std::uint16_t n) { return group == 14 && (n <= 8 || in(n, 35, 40)); }

Bytes refused_move() { return frame(0xC3, {0x24, 0xFF, 0x00}); }
// The amount goes out high byte first here, unlike the vault, store price and sale frames, which
// send it low byte first.
Bytes money(std::uint32_t zen) {
    return frame(0xC3, {0x22, 0xFE, std::uint8_t(zen >> 24), std::uint8_t(zen >> 16), std::uint8_t(zen >> 8), std::uint8_t(zen)});
}
void le32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
Bytes vault_zen_frame(bool ok, std::uint32_t kept, std::uint32_t carried) {
    Bytes body{0x81, std::uint8_t(ok ? 1 : 0)};
    le32(body, kept);
    le32(body, carried);
    return frame(0xC1, body);
}
// An item's full durability as the client's formula has it; 0 for kinds without one.
std::uint8_t full_durability(std::uint8_t group, std::uint16_t number, std::uint8_t level) {
    const auto info = item_info::info(group, number);
    if (!info) return 0;
    // Group 5 takes its magic durability as the base when it has one; with 0 there it falls back
    // to the ordinary durability.
    const std::uint16_t base = group == 5 && info->magic_durability != 0 ? info->magic_durability : info->durability;
    // The result has to fit the single durability byte of an item record, so it is capped at 255
    // before narrowing.
    return std::uint8_t(std::min<std::uint16_t>(item_info::max_durability(base, level, false, false), 255));
}
Bytes cleared(std::uint8_t slot) { return frame(0xC1, {0x28, slot}); }

}  // namespace

// Puts the stock back to its starting state: given items and zen, the world's vault, an unpriced
// shut store, and no shop or vault open. The ground id counter isn't touched, so ids go on from
// where they were. If two carried items name the same slot, the later one stays.
void Stock::reset(std::span<const Carried> items, std::uint32_t zen) {
    items_.clear();
    for (const Carried& c : items) items_[c.slot] = Kept{c.group, c.number, c.level, c.durability};
    zen_ = zen;
    vault_zen_ = WORLD_VAULT_ZEN;
    vault_items_.clear();
    for (const auto& [slot, group, number] : WORLD_VAULT) vault_items_[slot] = Kept{group, number, 0, 1};
    shop_ = vault_ = false;
    store_prices_.clear();
    store_open_ = false;
}

// The five-byte item form shared by the frames here. The first byte packs the group in its high
// half and bits 8 to 11 of the number in its low half; group 13, number 300 (0x12C) gives D1 2C. A
// number above 0xFFF would lose its top bits.
Bytes Stock::record(const Kept& k) {
    return {std::uint8_t(k.group << 4 | (k.number >> 8 & 0x0F)), std::uint8_t(k.number), k.level, k.durability, 0x00};
}

Bytes Stock::wire(const std::array<std::uint16_t, 4>& item) {
    return record({std::uint8_t(item[0]), item[1], std::uint8_t(item[2]), std::uint8_t(item[3])});
}
Bytes Stock::zen_frame() const { return money(zen_); }

// The move answer: the item now at `to` of storage `place`.
Bytes Stock::moved(std::uint8_t place, std::uint8_t to, const Kept& k) {
    Bytes body{0x24, place, to};
    const Bytes rec = record(k);
    body.insert(body.end(), rec.begin(), rec.end());
    return frame(0xC3, body);
}

// The four values come in the order group, number, level, durability, the same order that put()
// and wire() read them in.
std::optional<std::array<std::uint16_t, 4>> Stock::at(std::uint8_t slot) const {
    const auto it = items_.find(slot);
    if (it == items_.end()) return std::nullopt;
    return std::array<std::uint16_t, 4>{it->second.group, it->second.number, it->second.level, it->second.durability};
}

// The copy is made before the erase; for an empty slot the erase does nothing and the result is
// nullopt.
std::optional<std::array<std::uint16_t, 4>> Stock::take(std::uint8_t slot) {
    auto got = at(slot);
    items_.erase(slot);
    return got;
}

// Tries the wished slot first, then the bag from its first slot upwards, and returns the slot
// used. room() knows the bag grid alone, so a wished slot among the worn ones or in the store also
// ends in the search. Gives nullopt when nothing fits.
std::optional<std::uint8_t> Stock::put(std::array<std::uint16_t, 4> item, std::optional<std::uint8_t> at) {
    const Kept k{std::uint8_t(item[0]), item[1], std::uint8_t(item[2]), std::uint8_t(item[3])};
    if (at && room(*at, k, std::nullopt)) {
        items_[*at] = k;
        return at;
    }
    for (std::uint8_t s = BAG; s < BAG_END; ++s)
        if (room(s, k, std::nullopt)) {
            items_[s] = k;
            return s;
        }
    return std::nullopt;
}

// Lists the whole item map in slot order: worn items, bag and own store alike.
Bytes Stock::list() const {
    Bytes body{0xF3, 0x10, std::uint8_t(items_.size())};
    for (const auto& [slot, k] : items_) {
        body.push_back(slot);
        const Bytes rec = record(k);
        body.insert(body.end(), rec.begin(), rec.end());
    }
    return frame(net::C4, body);
}

// Whether an item fits at `slot` of a grid of `cols` x `rows` cells whose first cell is slot
// `first`, among the items of `kept` there (the one at `leaving` moves out).
bool Stock::fits(const std::map<std::uint8_t, Kept>& kept, Grid g, std::uint8_t slot, const Kept& k,
                 std::optional<std::uint8_t> leaving) {
    if (slot < g.first || slot >= g.first + g.cols * g.rows) return false;
    const auto [w, h] = size_of(k.group, k.number);
    // The slot is the item's top left cell. In the bag, slot 21 is cell 9, so column 1, row 1.
    const int col = (slot - g.first) % g.cols, row = (slot - g.first) / g.cols;
    // Without this an item would wrap into the next row: width 2 at column 7 needs 9 columns of 8.
    if (col + w > g.cols || row + h > g.rows) return false;
    for (const auto& [s, other] : kept) {
        // The map may hold items of other grids too, such as worn or store items beside the bag;
        // those can't collide with this grid.
        if (s < g.first || s >= g.first + g.cols * g.rows || s == leaving) continue;
        const auto [ow, oh] = size_of(other.group, other.number);
        const int oc = (s - g.first) % g.cols, orow = (s - g.first) / g.cols;
        // Two rectangles overlap when they do so in both columns and rows. The comparisons are
        // strict, so items that merely touch are fine: a width of 2 at column 0 leaves column 2
        // free.
        if (col < oc + ow && oc < col + w && row < orow + oh && orow < row + h) return false;
    }
    return true;
}

bool Stock::room(std::uint8_t slot, const Kept& k, std::optional<std::uint8_t> leaving) const {
    return fits(items_, {BAG, 8, 8}, slot, k, leaving);
}

// The source slot must be filled, as at() throws otherwise; move() checks that first, and also
// that the two slots differ.
Answer Stock::into_bag(std::uint8_t from, std::uint8_t to) {
    Kept item = items_.at(from);
    const auto there = items_.find(to);
    // A stack of the same potions takes the moved one when the two come to 3 at most.
    if (there != items_.end() && potion(item.group, item.number) && there->second.group == item.group &&
        there->second.number == item.number && item.durability + there->second.durability <= 3) {
        // One and two potions merge into a stack of 3 in the target slot. Two and two come to 4,
        // skip the merge and are then refused, because the target cell is taken.
        there->second.durability = std::uint8_t(there->second.durability + item.durability);
        items_.erase(from);
        return {{moved(INVENTORY, to, there->second)}};
    }
    // The item's own cells count as free, so a wide item can shift by one column onto part of its
    // old place.
    if (!room(to, item, from)) return {{refused_move()}};
    items_.erase(from);
    items_[to] = item;
    return {{moved(INVENTORY, to, item)}};
}

bool Stock::vault_room(std::uint8_t slot, const Kept& k, std::optional<std::uint8_t> leaving) const {
    return fits(vault_items_, {0, VAULT_COLS, VAULT_ROWS}, slot, k, leaving);
}

// A deposit, a withdrawal into the bag or a move inside the vault, while it is open.
Answer Stock::vault_move(std::uint8_t from_place, std::uint8_t from, std::uint8_t to_place, std::uint8_t to) {
    auto& source = from_place == VAULT ? vault_items_ : items_;
    // The map is chosen by the source place, since the same slot number can exist in both the
    // vault and the inventory.
    const auto it = source.find(from);
    if (!vault_ || it == source.end() || (from_place == to_place && from == to)) return {{refused_move()}};
    const Kept item = it->second;
    if (to_place == VAULT) {
        // The source slot is ignored as an obstacle just for moves inside the vault. On a deposit
        // it is an inventory slot, and passing it would hide an unrelated vault item with the same
        // number.
        if (!vault_room(to, item, from_place == VAULT ? std::optional(from) : std::nullopt)) return {{refused_move()}};
    } else if (!room(to, item, std::nullopt) || items_.contains(to)) {
        return {{refused_move()}};
    }
    source.erase(it);
    (to_place == VAULT ? vault_items_ : items_)[to] = item;
    return {{moved(to_place, to, item)}};
}

// Reads source place and slot from bytes 3 and 4, target place and slot from 5 and 6. A move that
// mixes vault and store matches neither branch below and is refused by the check for place 0.
Answer Stock::move(const Bytes& f) {
    if (f.size() < 7) return {{refused_move()}};
    if ((f[3] == VAULT || f[5] == VAULT) && (f[3] == INVENTORY || f[3] == VAULT) && (f[5] == INVENTORY || f[5] == VAULT))
        return vault_move(f[3], f[4], f[5], f[6]);
    if ((f[3] == STORE || f[5] == STORE) && (f[3] == INVENTORY || f[3] == STORE) && (f[5] == INVENTORY || f[5] == STORE))
        return store_move(f[3], f[4], f[5], f[6]);
    if (f[3] != 0 || f[5] != 0 || !items_.contains(f[4]) || f[4] == f[6]) return {{refused_move()}};
    const std::uint8_t from = f[4], to = f[6];
    // A target from 12 up is treated as a bag move. Store slots asked for as plain inventory end
    // there too and are refused, being outside the bag grid.
    if (to >= BAG) return into_bag(from, to);
    const Kept item = items_.at(from);
    const auto slots = worn_in(item.group, item.number);
    // Putting an item on needs an empty slot that suits its kind; a worn item isn't swapped out.
    if (items_.contains(to) || std::ranges::find(slots, to) == slots.end()) return {{refused_move()}};
    items_.erase(from);
    items_[to] = item;
    return {{moved(INVENTORY, to, item)}};
}

std::optional<std::array<std::uint16_t, 4>> Stock::in_vault(std::uint8_t slot) const {
    const auto it = vault_items_.find(slot);
    if (it == vault_items_.end()) return std::nullopt;
    return std::array<std::uint16_t, 4>{it->second.group, it->second.number, it->second.level, it->second.durability};
}

namespace {

// A store slot as an inventory slot, whichever way the frame counts it.
std::uint8_t store_slot(std::uint8_t s) { return s < STORE_FIRST ? std::uint8_t(s + STORE_SHIFT) : s; }

}  // namespace

// Into, out of or within the own store while it is shut; the store's items are inventory
// items at slots 204-235.
Answer Stock::store_move(std::uint8_t from_place, std::uint8_t from, std::uint8_t to_place, std::uint8_t to) {
    const std::uint8_t asked_to = to;  // the answer counts the slot as the request did
    if (from_place == STORE) from = store_slot(from);
    if (to_place == STORE) to = store_slot(to);
    const auto it = items_.find(from);
    // The last test ties the place to the slot range, so a store item can't be moved by naming it
    // as an inventory item, nor the other way round.
    if (store_open_ || it == items_.end() || from == to || (from_place == STORE) != (from >= STORE_FIRST)) return {{refused_move()}};
    const Kept item = it->second;
    const bool fits_there = to_place == STORE ? fits(items_, {STORE_FIRST, 8, 4}, to, item, from) : room(to, item, from);
    if (!fits_there || items_.contains(to)) return {{refused_move()}};
    items_.erase(it);
    items_[to] = item;
    // extract() takes the price off the old slot in any case. It is set again at the new slot if
    // the item stays in the store; an item taken out loses its price and needs a new one when it
    // returns.
    if (const auto price = store_prices_.extract(from); price && to_place == STORE) store_prices_[to] = price.mapped();
    return {{moved(to_place, asked_to, item)}};
}

// Byte 3 picks the action: 1 sets a price, 2 opens the store, 3 shuts it. Unknown actions and
// short frames get no answer.
Answer Stock::store(const Bytes& f) {
    if (f.size() < 4) return {};
    switch (f[3]) {
        case 0x01: {
            if (f.size() < 9) return {};
            const std::uint8_t slot = store_slot(f[4]);
            const std::uint32_t price = std::uint32_t(f[5]) | std::uint32_t(f[6]) << 8 | std::uint32_t(f[7]) << 16 |
                                        std::uint32_t(f[8]) << 24;
            // A price can be set while the store is shut, on a filled store slot, and must not be
            // 0. The answer repeats the slot byte as the request counted it.
            const bool ok = !store_open_ && slot >= STORE_FIRST && items_.contains(slot) && price > 0;
            if (ok) store_prices_[slot] = price;
            return {{frame(0xC3, {0x3F, 0x01, std::uint8_t(ok ? 1 : 0), f[4]})}};
        }
        case 0x02: {
            bool priced = false;
            for (const auto& [slot, k] : items_)
                if (slot >= STORE_FIRST) {
                    // A single item without a price refuses the opening, and this return leaves
                    // the open flag as it was.
                    if (!store_prices_.contains(slot)) return {{frame(0xC1, {0x3F, 0x02, 0x00})}};
                    priced = true;
                }
            // With no store items at all the loop sets nothing, so an empty store ends up shut and
            // the request is refused.
            store_open_ = priced;
            if (!priced) return {{frame(0xC1, {0x3F, 0x02, 0x00})}};
            // Once its window closes the client keeps the store's items from the inventory list.
            return {{frame(0xC1, {0x3F, 0x02, 0x01}), list()}};
        }
        case 0x03:
            store_open_ = false;
            return {{frame(0xC1, {0x3F, 0x03, 0x00, std::uint8_t(WORLD_HERO_ID >> 8), std::uint8_t(WORLD_HERO_ID)})}};
        default: return {};
    }
}

// Byte 4 is the target slot, with 0 meaning that the item is used by itself. A request for an
// empty slot gets no answer.
Answer Stock::use(const Bytes& f) {
    if (f.size() < 6 || !items_.contains(f[3])) return {};
    const std::uint8_t slot = f[3], target = f[4];
    Kept& item = items_.at(slot);
    if (target != 0) {
        // Bless (14/13) raises an item below +6, Soul (14/14) one below +9.
        const auto it = items_.find(target);
        const bool bless = item.group == 14 && item.number == 13, soul = item.group == 14 && item.number == 14;
        // Targets are limited to groups 0 to 11. A level 5 item takes a Bless and becomes 6; at 6
        // Bless is ignored, while Soul still works up to level 8. An ignored request keeps the
        // jewel.
        if (it == items_.end() || it->second.group > 11 || !(bless || soul) || it->second.level >= (bless ? 6 : 9)) return {};
        ++it->second.level;
        Bytes placed{0x32, target};
        // The record is built after the level went up, so the client receives the new level.
        const Bytes rec = record(it->second);
        placed.insert(placed.end(), rec.begin(), rec.end());
        items_.erase(slot);
        return {{cleared(slot), frame(0xC1, placed)}};
    }
    // A stack of 3 becomes 2 and answers with a durability frame. The last piece falls through to
    // the erase below and answers with a cleared slot.
    if (potion(item.group, item.number) && item.durability > 1) {
        --item.durability;
        return {{frame(0xC1, {0x2A, slot, item.durability})}};
    }
    items_.erase(slot);
    return {{cleared(slot)}};
}

Answer Stock::drop(const Bytes& f) {
    if (f.size() < 6) return {};
    const std::uint8_t x = f[3], y = f[4], slot = f[5];
    const auto it = items_.find(slot);
    if (it == items_.end()) return {{frame(0xC1, {0x23, 0x00, slot})}};
    // The record must be taken before the erase, which invalidates the iterator.
    const Bytes rec = record(it->second);
    items_.erase(it);
    // Ids stay within 0x0400 to 0x07FF and start over after 1024 drops.
    const std::uint16_t id = std::uint16_t(0x0400 + (ground_ids_++ & 0x3FF));
    Bytes ground{0x20, 1, std::uint8_t(id >> 8), std::uint8_t(id), x, y};
    ground.insert(ground.end(), rec.begin(), rec.end());
    return {{frame(0xC1, {0x23, 0x01, slot}), frame(0xC2, ground)}};
}

// Despite the shared name, this overload adds an item: it goes to the first bag slot with room,
// and nullopt means that the bag has none.
std::optional<std::uint8_t> Stock::take(std::uint8_t group, std::uint16_t number, std::uint8_t level,
                                        std::uint8_t durability) {
    const Kept k{group, number, level, durability};
    for (std::uint8_t s = BAG; s < BAG_END; ++s)
        if (!items_.contains(s) && room(s, k, std::nullopt)) {
            items_[s] = k;
            return s;
        }
    return std::nullopt;
}

// Prices a ware at level 0 and durability 1, as talk() lists it and buy() hands it out. A negative
// value counts as 0, and the percentage is rounded down.
std::uint32_t listed_price(const Ware& w) {
    const std::int64_t value = item_info::value(support::item(w.group, w.number, 0, 1), item_info::VALUE_BUY);
    return std::uint32_t(std::max<std::int64_t>(value, 0) * WORLD_LISTED_PERCENT / 100);
}

// Uses the same listed_price() that buy() charges, so the price shown and the price paid agree.
Bytes listed_prices() {
    Bytes body{0x7B, std::uint8_t(std::size(WORLD_WARES)), 0x00};
    for (const Ware& w : WORLD_WARES) {
        body.insert(body.end(), {w.cell, w.group, std::uint8_t(w.number), std::uint8_t(w.number >> 8), 0x00});
        le32(body, listed_price(w));
    }
    return frame(0xC2, body);
}

// Bytes 3 and 4 hold the id, high byte first. Talking is what opens things: the keeper enables
// vault moves and vault zen, the smith enables buying, selling and repair at the shop. Other ids
// get no answer.
Answer Stock::talk(const Bytes& f, std::uint16_t smith, std::uint16_t keeper) {
    if (f.size() < 5) return {};
    const std::uint16_t who = std::uint16_t(f[3] << 8 | f[4]);
    if (who == keeper) {
        vault_ = true;
        Bytes list{0x31, 0x00, std::uint8_t(vault_items_.size())};
        for (const auto& [slot, kept] : vault_items_) {
            list.push_back(slot);
            const Bytes rec = record(kept);
            list.insert(list.end(), rec.begin(), rec.end());
        }
        return {{frame(0xC3, {0x30, WORLD_VAULT_WINDOW}), frame(0xC2, list), frame(0xC1, {0x83, 0x00}),
                 vault_zen_frame(true, vault_zen_, zen_)}};
    }
    if (who != smith) return {};
    shop_ = true;
    Bytes list{0x31, 0x00, std::uint8_t(std::size(WORLD_WARES))};
    for (const Ware& w : WORLD_WARES) {
        list.push_back(w.cell);
        const Bytes rec = record(Kept{w.group, w.number, 0, 1});
        list.insert(list.end(), rec.begin(), rec.end());
    }
    return {{frame(0xC3, {0x30, WORLD_SHOP_WINDOW}), frame(0xC2, list), listed_prices()}};
}

Answer Stock::zen(const Bytes& f) {
    if (f.size() < 8) return {};
    const std::uint32_t v = std::uint32_t(f[4]) | std::uint32_t(f[5]) << 8 | std::uint32_t(f[6]) << 16 | std::uint32_t(f[7]) << 24;
    const bool out = f[3] == 1;
    // The sum is made in 64 bits because 32 would wrap: 1,500,000,000 + 3,000,000,000 would become
    // 205,032,704 and pass the limit of 2,000,000,000.
    const bool ok = vault_ && (out ? vault_zen_ >= v && std::uint64_t(zen_) + v <= 2'000'000'000 : zen_ >= v);
    if (ok) {
        vault_zen_ = out ? vault_zen_ - v : vault_zen_ + v;
        zen_ = out ? zen_ + v : zen_ - v;
    }
    // A refused transfer is answered too, with the flag at 0 and both unchanged balances.
    return {{vault_zen_frame(ok, vault_zen_, zen_)}};
}

// Byte 3 is a slot or FF for all items; a nonzero byte 4 asks for self repair, which needs no open
// shop and is passed on to the cost formula.
Answer Stock::repair(const Bytes& f) {
    if (f.size() < 5) return {};
    const bool self = f[4] != 0;
    if (!self && !shop_) return {};
    Answer out;
    for (auto& [slot, k] : items_) {
        if (f[3] != 0xFF && slot != f[3]) continue;
        const std::uint8_t full = full_durability(k.group, k.number, k.level);
        if (!item_info::repairable(k.group, k.number) || full == 0 || k.durability >= full) continue;
        const std::int64_t cost = std::max<std::int64_t>(item_info::repair_cost(support::item(k.group, k.number, k.level, k.durability), self), 0);
        // An item that costs too much is skipped and the loop goes on in slot order. With 100 zen
        // and costs of 80, 50 and 20, the first and third are repaired.
        if (cost > zen_) continue;
        zen_ -= std::uint32_t(cost);
        k.durability = full;
        out.frames.push_back(frame(0xC1, {0x2A, slot, full}));
    }
    // One zen frame closes the answer with the final balance; if nothing was repaired the answer
    // stays empty.
    if (!out.frames.empty()) out.frames.push_back(money(zen_));
    return out;
}

// An unknown cell, too little zen or a full bag gives an empty answer and changes nothing.
Answer Stock::buy(const Bytes& f) {
    if (!shop_ || f.size() < 4) return {};
    const auto w = std::ranges::find(WORLD_WARES, f[3], &Ware::cell);
    if (w == std::end(WORLD_WARES)) return {};
    const Kept k{w->group, w->number, 0, 1};
    const std::uint32_t price = listed_price(*w);
    if (price > zen_) return {};
    for (std::uint8_t s = BAG; s < BAG_END; ++s) {
        if (!room(s, k, std::nullopt)) continue;
        items_[s] = k;
        // Paid once a place is found, so a full bag costs no zen.
        zen_ -= price;
        Bytes added{0x22, s};
        const Bytes rec = record(k);
        added.insert(added.end(), rec.begin(), rec.end());
        return {{frame(0xC3, added), money(zen_)}};
    }
    return {};
}

Answer Stock::sell(const Bytes& f) {
    // The lambda reads zen_ when it is called, so the success answer carries the balance after the
    // sale and a failure the unchanged one.
    auto answer = [&](std::uint8_t result) {
        return Answer{{frame(0xC3, {0x33, result, std::uint8_t(zen_), std::uint8_t(zen_ >> 8), std::uint8_t(zen_ >> 16),
                                    std::uint8_t(zen_ >> 24)})}};
    };
    if (!shop_ || f.size() < 4 || !items_.contains(f[3])) return answer(SELL_FAIL);
    const Kept k = items_.at(f[3]);
    const std::int64_t value =
        std::max<std::int64_t>(item_info::value(support::item(k.group, k.number, k.level, k.durability), item_info::VALUE_SELL), 0);
    items_.erase(f[3]);
    // Added in 64 bits and capped: 1,999,999,990 plus 50 gives 2,000,000,000.
    zen_ = std::uint32_t(std::min<std::int64_t>(std::int64_t(zen_) + value, 2'000'000'000));
    return answer(SELL_DONE);
}

// Spends one piece of the item with group 4, number 15 in slot 0, whose durability is the count
// left. The frame tells the new count, or clears the slot after the last piece; nullopt means
// there was nothing to spend.
std::optional<Bytes> Stock::shoot() {
    const auto it = items_.find(0);
    if (it == items_.end() || it->second.group != 4 || it->second.number != 15 || it->second.durability == 0) return std::nullopt;
    if (--it->second.durability > 0) return frame(0xC1, {0x2A, 0x00, it->second.durability});
    items_.erase(it);
    return cleared(0);
}

}  // namespace testserver
