// Bag geometry, fitting and the potion searches of inventory::Inventory.
#include "vocab/inventory/inventory.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "engine/base/env.hpp"
#include "vocab/hud/stats.hpp"
#include "items/kinds.hpp"
#include "items/seasons/seasons.hpp"

namespace inventory {

// Every bag is a grid 8 columns wide, and cells are counted from the start of the slot's own bag.
// Slots outside the bag and the extensions have no cell.
std::optional<Cell> cell_of(std::uint8_t slot) {
    if (slot < BAG || slot >= EXT_END) return std::nullopt;
    Cell c;
    if (slot < EXT) {
        c.start = BAG;
        c.rows = 8;
    } else {
        // Integer division finds the first slot of the 32-slot extension: EXT + 40 starts at EXT +
        // 32 and lies in column 0, row 1.
        c.start = std::uint8_t(EXT + 32 * ((slot - EXT) / 32));
        c.rows = 4;
    }
    c.column = std::uint8_t((slot - c.start) % 8);
    c.row = std::uint8_t((slot - c.start) / 8);
    return c;
}

// An item without a known kind still takes up one cell, so nothing can be laid over it.
std::pair<std::uint8_t, std::uint8_t> size_of(std::uint8_t group, std::uint16_t number) {
    if (auto k = items::item(group, number)) return {k->width, k->height};
    return {1, 1};
}

// Tests a w by h rectangle whose top left cell is `slot`. `ignore` names an item treated as
// absent, so that a moved item does not collide with itself.
bool Inventory::hole(std::uint8_t slot, std::uint8_t w, std::uint8_t h, std::optional<std::uint8_t> ignore) const {
    const auto c = cell_of(slot);
    if (!c) return false;
    // Without this test a width of 2 in column 7 would run on into the next row.
    if (c->column + w > 8 || c->row + h > c->rows) return false;
    const unsigned end = c->start + c->rows * 8u;
    // Only items starting in the same bag are visited; as a rectangle may not cross into another
    // bag, the others cannot overlap it.
    for (auto it = items.lower_bound(c->start); it != items.end() && it->first < end; ++it) {
        if (ignore && it->first == *ignore) continue;
        const auto [w2, h2] = size_of(it->second.group, it->second.number);
        const unsigned c2 = (it->first - c->start) % 8, r2 = (it->first - c->start) / 8;
        // Touching edges do not overlap: an item in columns 2 and 3 leaves column 4 free, since 2
        // + 2 > 4 is false.
        if (c->column + w > c2 && c2 + w2 > c->column && c->row + h > r2 && r2 + h2 > c->row) return false;
    }
    return true;
}

// An extension slot counts only while its bag's index is below `extensions`: with 1, the slots EXT
// to EXT + 31 are usable.
bool Inventory::usable(std::uint8_t slot) const {
    if (slot >= BAG && slot < EXT) return true;
    if (slot < EXT || slot >= EXT_END) return false;
    return (slot - EXT) / 32 < extensions;
}

bool Inventory::fits(std::uint8_t slot, std::uint8_t group, std::uint16_t number, std::optional<std::uint8_t> from) const {
    // Outside the grids a slot holds one item whatever its size, so only being empty, or being the
    // item's own slot, matters.
    if (slot < BAG || slot >= EXT_END) return (from && slot == *from) || !items.contains(slot);
    if (slot >= EXT && !usable(slot)) return false;
    const auto [w, h] = size_of(group, number);
    return hole(slot, w, h, from);
}

namespace {

// Slots walked by the room searches: the bag, then the usable extension bags.
template <class F>
std::optional<std::uint8_t> first_slot(const Inventory& inv, F&& ok) {
    // Capped so that a larger extension count cannot lead the walk past the last bag.
    const unsigned end = EXT + 32u * std::min<unsigned>(inv.extensions, MAX_EXTENSIONS);
    for (unsigned s = BAG; s < EXT; ++s)
        if (ok(std::uint8_t(s))) return std::uint8_t(s);
    for (unsigned s = EXT; s < end; ++s)
        if (ok(std::uint8_t(s))) return std::uint8_t(s);
    return std::nullopt;
}

// For these kinds matches() ignores the level asked for.
bool any_level(const Kind& k) { return k.first == 14 && k.second <= 3; }

bool matches(const items::Item& item, const Kind& k, std::optional<std::uint8_t> level) {
    if (item.group != k.first || item.number != k.second) return false;
    if (!seasons::on(seasons::item(k.first, k.second))) return false;
    return !level || any_level(k) || item.level == *level;
}

// Higher ranks first: the bag, then lower extension bags; higher column, then higher row.
std::tuple<int, int, int> rank(std::uint8_t slot) {
    // Dereferenced unchecked below, so callers must pass a grid slot; pick() makes sure of it with
    // usable(). The bag is negated so that lower extensions compare higher.
    const auto c = cell_of(slot);
    const int bag = slot < EXT ? 0 : 1 + (slot - EXT) / 32;
    return {-bag, c->column, c->row};
}

}  // namespace

bool Inventory::has_room(std::uint8_t w, std::uint8_t h) const {
    return first_slot(*this, [&](std::uint8_t s) { return hole(s, w, h, std::nullopt); }).has_value();
}

// Returns the lowest slot that works as the item's top left cell, going row by row.
std::optional<std::uint8_t> Inventory::free_slot(const items::Item& item, std::optional<std::uint8_t> ignore) const {
    const std::pair<std::uint8_t, std::uint8_t> size = size_of(item.group, item.number);
    return first_slot(*this, [&](std::uint8_t s) { return hole(s, size.first, size.second, ignore); });
}

// The first pass chooses the slot to use, the second counts the stock of all the listed kinds
// together. The order of `kinds` is therefore a preference for the slot but has no effect on the
// count.
Found Inventory::pick(std::span<const Kind> kinds, std::optional<std::uint8_t> level) const {
    Found out;
    for (const Kind& k : kinds) {
        for (const auto& [slot, item] : items) {
            if (!usable(slot) || !matches(item, k, level)) continue;
            if (!out.found || rank(slot) > rank(out.slot)) out.slot = slot;
            out.found = true;
        }
        // A later kind is tried only when no earlier one is in a usable slot.
        if (out.found) break;
    }
    for (const auto& [slot, item] : items) {
        if (!usable(slot)) continue;
        for (const Kind& k : kinds) {
            if (!matches(item, k, level)) continue;
            // These numbers count as one piece each. Others add their durability, but at least 1:
            // stacks with durability 3 and 0 make 4.
            const bool single = item.group == 14 && (item.number == 9 || item.number == 10 || item.number == 20);
            out.count += single ? 1 : std::max<std::uint32_t>(item.durability, 1);
            // Keeps an item from being counted twice if a kind is listed twice.
            break;
        }
    }
    return out;
}

// An assigned kind stands for its whole family, so the key goes on working with another member
// when that one runs out. Without an assignment the key's default list applies, at level 0.
Found Inventory::quick(std::uint8_t key) const {
    static constexpr Kind HEAL[] = {{14, 3}, {14, 2}, {14, 1}, {14, 0}};
    static constexpr Kind MANA[] = {{14, 6}, {14, 5}, {14, 4}};
    static constexpr Kind ANTIDOTE[] = {{14, 8}};
    static constexpr Kind SHIELD[] = {{14, 37}, {14, 36}, {14, 35}};
    static constexpr Kind COMBINED[] = {{14, 40}, {14, 39}, {14, 38}};
    static constexpr Kind R_DEFAULT[] = {{14, 37}, {14, 36}, {14, 35}, {14, 9}};
    if (key > 3) return {};
    if (const auto& q = quick_kinds[key]) {
        std::span<const Kind> list;
        // Declared outside the branches because `list` may point at it until pick() returns.
        Kind single{q->group, q->number};
        if (q->group == 14 && q->number <= 3) list = HEAL;
        else if (q->group == 14 && q->number >= 4 && q->number <= 6) list = MANA;
        else if (q->group == 14 && q->number >= 35 && q->number <= 37) list = SHIELD;
        else if (q->group == 14 && q->number >= 38 && q->number <= 40) list = COMBINED;
        else list = std::span<const Kind>(&single, 1);
        return pick(list, q->level);
    }
    static constexpr std::span<const Kind> DEFAULTS[] = {HEAL, MANA, ANTIDOTE, R_DEFAULT};
    return pick(DEFAULTS[key], std::uint8_t{0});
}

// Tries numbers 4, 5 and 6 in turn and takes the first one carried whose estimate covers the
// shortage. With need 300, mana 100, maximum 1000 and level 50, 200 is missing: number 4 gives 100
// + 50, too little, number 5 gives 200 + 100 and is taken.
std::optional<std::uint8_t> Inventory::mana_for(std::uint32_t need, const hud::Stats& stats) const {
    // Signed 64-bit arithmetic cut off at 0, so mana above the need or a high level cannot wrap.
    auto sub = [](std::int64_t a, std::int64_t b) { return std::max<std::int64_t>(a - b, 0); };
    const std::int64_t missing = sub(need, stats.mana), max = stats.max_mana, lvl = stats.level;
    auto one = [&](std::uint16_t n) -> std::optional<std::uint8_t> {
        const Kind k[] = {{14, n}};
        const Found f = pick(k, std::nullopt);
        return f.found ? std::optional(f.slot) : std::nullopt;
    };
    if (max / 10 + sub(100, lvl) >= missing)
        if (auto s = one(4)) return s;
    if (2 * max / 10 + sub(150, lvl) >= missing)
        if (auto s = one(5)) return s;
    if (3 * max / 10 + sub(200, lvl) >= missing)
        if (auto s = one(6)) return s;
    // Reached when no carried potion covers the shortage; the highest number carried is used
    // instead.
    static constexpr Kind ALL[] = {{14, 6}, {14, 5}, {14, 4}};
    const Found f = pick(ALL, std::nullopt);
    return f.found ? std::optional(f.slot) : std::nullopt;
}

// Checks a stored item against the edges and its neighbours, leaving itself out. Empty slots and
// slots without a cell pass.
bool Inventory::sound_at(std::uint8_t slot) const {
    if (slot >= STORE_END) return false;
    const auto it = items.find(slot);
    if (it == items.end() || !cell_of(slot)) return true;
    const auto [w, h] = size_of(it->second.group, it->second.number);
    return hole(slot, w, h, slot);
}

std::optional<std::uint8_t> fake_extensions_from(std::optional<std::string_view> value) {
    if (!value || value->empty()) return std::nullopt;
    std::string_view v = *value;
    // One plus sign is allowed: "+3" gives 3, while "++3", "+" and "-1" give nothing.
    if (v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+' || v.front() == '-') return std::nullopt;
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole text must be a number, so "3x" is refused. Values above 255 are refused too, while
    // smaller ones are capped at MAX_EXTENSIONS.
    if (ec != std::errc{} || end != v.data() + v.size() || n > 255) return std::nullopt;
    return std::uint8_t(std::min<unsigned>(n, MAX_EXTENSIONS));
}

std::optional<std::uint8_t> fake_extensions() { return fake_extensions_from(env::text("VORN_INV_EXT")); }

bool is_healing(const items::Item& item) { return item.group == 14 && item.number <= 3; }
bool is_mana(const items::Item& item) { return item.group == 14 && item.number >= 4 && item.number <= 6; }

}  // namespace inventory
