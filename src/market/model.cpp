// The market's pure rules: categories, wearables and lot keys, names of items in lists,
// variants and ladders, sorting and picking, the lines of each tab, the hero's alike items,
// typed numbers and the favourites file.
#include <algorithm>
#include <bit>
#include <ranges>

#include <fmt/format.h>

#include "endurance/endurance.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "items/item_info/info.hpp"
#include "items/names.hpp"
#include "market/market.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vorn/files.hpp"

namespace market {

namespace {

bool among(std::uint16_t v, std::initializer_list<std::uint16_t> list) { return std::ranges::find(list, v) != list.end(); }
// Both ends count as inside, so the number ranges in the tables below include their last value.
bool within(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

// The low six bits of the excellent byte. has_options, likes and options all mask with it, so the
// upper two bits never make an item special, different or longer in its text.
constexpr std::uint8_t EXCELLENT_BITS = 0x3F;

// Stackables count their durability byte as the stack.
bool stackable(std::uint8_t g, std::uint16_t i) {
    // lot_key asks this before it reads durability as a count. A stackable item left out here
    // would get count 0, and stacks of different sizes would then share one key and one ladder.
    if (g == 13) return within(i, 32, 34);
    if (g == 14)
        return within(i, 0, 8) || i == 29 || within(i, 35, 40) || within(i, 46, 50) || i == 53 || within(i, 85, 87) ||
               i == 90 || i == 101;
    return false;
}

// A single extra is enough to make an item individual, and lot_key then refuses it a key. Only the
// low four bits of ancient are looked at.
bool has_options(const items::Item& it) {
    return it.option != 0 || it.option_type != 0 || (it.excellent & EXCELLENT_BITS) != 0 || (it.ancient & 0x0F) != 0 ||
           it.harmony_option != 0 || it.harmony_level != 0 || it.luck || it.skill || it.guardian;
}

std::uint32_t level_of(const Row& r) { return r.item.level; }

}  // namespace

std::string_view name(Tab t) {
    switch (t) {
        case Tab::Buy: return "Buy";
        case Tab::Sell: return "Sell";
        case Tab::Mine: return "Mine";
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can
    // still warn when a new tab lacks a name.
    return "?";
}

const items::Item* Line::item() const {
    // The pointer leads into this line, so it is valid only as long as the line lives and is not
    // reassigned. Rungs carry their item directly, while the other alternatives hold it inside a
    // row. A rung of the Sell tab gives a pointer to a blank item, not null.
    return std::visit(
        [](const auto& l) -> const items::Item* {
            using T = std::decay_t<decltype(l)>;
            if constexpr (std::is_same_v<T, Kind> || std::is_same_v<T, Listing>) return &l.row.item;
            else if constexpr (std::is_same_v<T, Rung>) return &l.item;
            else return &l.row.item;
        },
        static_cast<const std::variant<Kind, Listing, Rung, Mine, Sold>&>(*this));
}

std::string debug(const Req& r) {
    // One overload per alternative: a request type added to the variant will not compile here
    // until it gets its own text.
    struct V {
        std::string operator()(const Req::List& l) const { return fmt::format("List({}, {})", l.slot, l.price); }
        std::string operator()(const Req::Lot& l) const { return fmt::format("Lot({}, {})", text::debug(l.slots), l.price); }
        std::string operator()(const Req::Buy& b) const { return fmt::format("Buy({}, {})", b.id, b.price); }
        std::string operator()(const Req::Collect& c) const { return fmt::format("Collect({})", c.id); }
        std::string operator()(const Req::Zen&) const { return "Zen"; }
        std::string operator()(const Req::Withdraw& w) const { return fmt::format("Withdraw({})", w.id); }
    };
    return std::visit(V{}, static_cast<const std::variant<Req::List, Req::Lot, Req::Buy, Req::Collect, Req::Zen, Req::Withdraw>&>(r));
}

// Only the steps are moved out of m; its other fields stay as they were until the caller assigns
// the returned market.
Market reset_keeping_steps(Market& m) {
    Market fresh;
    fresh.dev_steps = std::move(m.dev_steps);
    return fresh;
}

// [SECTION] Categories

std::uint8_t category(std::uint8_t g, std::uint16_t i) {
    // The first match wins, so the order of the tests matters. Group 12 number 15 returns 5 only
    // because the short list is tried before the i < 25 test, which would make it 6. Group 12
    // number 26 passes all three tests and is decided by its name.
    if (g <= 5) return 1;
    if (g == 6) return 2;
    if (g >= 7 && g <= 11) return 3;
    if (g == 15) return 6;
    if (g == 12) {
        if (within(i, 0, 6) || within(i, 36, 43) || i == 49 || i == 50) return 4;
        if (among(i, {15, 30, 31})) return 5;
        if (i < 25) return 6;
    }
    if (g == 14 && among(i, {13, 14, 16, 22, 31, 41, 42})) return 5;
    const auto def = item_info::info(g, i);
    // An item without a definition gets an empty name, which matches no prefix, and so falls
    // through to the number tests and finally to 9.
    const std::string_view n = def ? def->name : std::string_view{};
    if (n.starts_with("Orb of") || n.starts_with("Scroll of") || n.starts_with("Parchment of")) return 6;
    if (g == 13) {
        if (within(i, 0, 5) || i == 37) return 7;
        if (within(i, 8, 13) || within(i, 20, 28)) return 8;
    }
    return 9;
}

// buy_lines branches on this: gear is listed piece by piece, the rest as price ladders per
// variant. Category 7 is not gear, although its items are wearable.
bool gear(std::uint8_t c) { return (c >= 1 && c <= 4) || c == 8; }

// Wider than gear, and used for another question: whether lot_key must compare durability with the
// maximum. Group 13 number 0 is wearable, yet its category is 7 and so not gear.
bool wearable(std::uint8_t g, std::uint16_t i) {
    if (g <= 11) return true;
    if (g == 12) return within(i, 0, 6) || within(i, 36, 43) || i == 49 || i == 50 || within(i, 130, 135);
    if (g == 13)
        return within(i, 0, 5) || among(i, {8, 9, 10, 12, 13}) || within(i, 20, 28) || i == 30 || within(i, 37, 42) ||
               among(i, {64, 65, 67, 68, 76, 80, 106, 122, 123});
    return false;
}

// Two items with equal keys are interchangeable in a lot; an empty result means the item can only
// be traded singly. variants, ladder_rows, likes and the sell counts all rest on this.
std::optional<LotKey> lot_key(const items::Item& it) {
    if (has_options(it)) return std::nullopt;
    // Must come before the wearable test, which accepts both numbers and would give them a key at
    // full durability.
    if (it.group == 13 && (it.number == 4 || it.number == 5)) return std::nullopt;
    if (wearable(it.group, it.number)) {
        // Wear makes a piece individual, so only one at full durability may share a key. Its count
        // is then 0, which keeps variant_name from calling it a stack.
        if (it.durability != endurance::max_of(it)) return std::nullopt;
        return LotKey{it.group, it.number, it.level, 0};
    }
    // The stack size is part of the key: group 13 number 32 at level 0 with durability 3 gives
    // {13, 32, 0, 3}, a different variant from a stack of 5. For other items durability is
    // ignored.
    const std::uint8_t count = stackable(it.group, it.number) ? it.durability : 0;
    return LotKey{it.group, it.number, it.level, count};
}

// [SECTION] Names of items

std::string list_name(const items::Item& item) {
    std::string n = tooltip::name_line(item).text;
    constexpr std::string_view EXC = "Excellent ";
    if (n.size() > 9 && n.starts_with(EXC)) return "Exc. " + n.substr(EXC.size());
    return n;
}

std::string variant_name(const items::Item& item) {
    const std::string n = list_name(item);
    const auto key = lot_key(item);
    // A count of 0 marks something that does not stack, while a stack of one is still labelled as
    // such.
    if (key && key->count > 0) return fmt::format("{} (stack of {})", n, key->count);
    return n;
}

// Only group and number are set, so a name made from it carries nothing of a particular listing's
// level or options.
items::Item kind_item(Kind k) {
    items::Item it;
    it.group = k.first;
    it.number = k.second;
    return it;
}

// [SECTION] Lots, variants and ladders

std::vector<std::pair<LotKey, items::Item>> variants(const std::vector<Row>& rows) {
    std::vector<std::pair<LotKey, items::Item>> keyed;
    for (const Row& r : rows)
        if (!r.stall)
            if (const auto k = lot_key(r.item)) keyed.emplace_back(*k, r.item);
    // Equal keys must be neighbours, because the loop below compares only with the last key kept.
    // The stable sort makes the earliest listing of each key the item that represents it.
    std::ranges::stable_sort(keyed, {}, &std::pair<LotKey, items::Item>::first);
    std::vector<std::pair<LotKey, items::Item>> out;
    for (auto& kv : keyed)
        if (out.empty() || out.back().first != kv.first) out.push_back(std::move(kv));
    return out;
}

// The chosen variant counts only while some listing still has it; otherwise the first in key order
// takes over. m.variant itself is not changed, so the choice returns if such a listing reappears.
std::optional<LotKey> variant(const Market& m) {
    const auto vs = variants(m.listings);
    if (vs.empty()) return std::nullopt;
    if (m.variant && std::ranges::any_of(vs, [&](const auto& v) { return v.first == *m.variant; })) return m.variant;
    return vs.front().first;
}

std::string variant_label(const Market& m) {
    const auto v = variant(m);
    if (v)
        for (const auto& [key, item] : variants(m.listings))
            if (key == *v) return variant_name(item);
    // With no keyed listing there is no variant to name, so the label falls back to the bare kind,
    // and to empty text when no kind is open.
    if (m.kind) return items::name(kind_item(*m.kind));
    return {};
}

std::vector<Step> ladder(const std::vector<Row>& rows) {
    std::vector<Step> out;
    // Sorting by price brings equal prices together, so comparing with the last step is enough.
    // Prices 500, 300, 500 ending at 90, 40, 70 become {300, 1, 40} and {500, 2, 70}: a step shows
    // its soonest end.
    for (const Row& r : sorted(rows, 0)) {
        if (!out.empty() && out.back().price == r.price) {
            // The sum is made in 32 bits and capped, since a 16-bit count would wrap to 0 after
            // 65535.
            out.back().count = std::uint16_t(std::min<std::uint32_t>(out.back().count + 1u, 0xFFFF));
            out.back().ends = std::min(out.back().ends, r.ends);
        } else {
            out.push_back({r.price, 1, r.ends});
        }
    }
    return out;
}

std::vector<Row> ladder_rows(const Market& m) {
    std::vector<Row> out;
    const auto v = variant(m);
    if (!v) return out;
    for (const Row& r : m.listings)
        if (!r.stall && lot_key(r.item) == v) out.push_back(r);
    return out;
}

// [SECTION] Sorting, picking and lines

std::vector<Row> sorted(const std::vector<Row>& rows, std::uint8_t mode) {
    std::vector<Row> out = rows;
    // Decides between rows the chosen mode finds equal: cheaper first, then higher level, then
    // lower id. The id makes the order independent of how the rows arrived.
    const auto ties = [](const Row& a, const Row& b) {
        if (a.price != b.price) return a.price < b.price;
        if (a.item.level != b.item.level) return a.item.level > b.item.level;
        return a.id < b.id;
    };
    const auto first = [mode](const Row& a, const Row& b) -> int {
        // Compares instead of subtracting, as a difference of unsigned values would wrap. The
        // descending modes swap the arguments.
        const auto cmp = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
        switch (mode) {
            case 1: return cmp(b.price, a.price);
            case 2: return cmp(level_of(a), level_of(b));
            case 3: return cmp(level_of(b), level_of(a));
            case 4: return cmp(a.ends, b.ends);
            case 5: return cmp(b.ends, a.ends);
            default: return cmp(a.price, b.price);
        }
    };
    std::ranges::stable_sort(out, [&](const Row& a, const Row& b) {
        const int c = first(a, b);
        return c != 0 ? c < 0 : ties(a, b);
    });
    return out;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> cheapest(const std::vector<Row>& rows, std::size_t count,
                                                              const std::vector<std::uint32_t>& excluded) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const Row& r : sorted(rows, 0)) {
        if (out.size() >= count) break;
        // Skipped rows do not use up the count, so excluding a listing brings in the next
        // cheapest. Fewer pairs than asked for come back when the rows run out.
        if (r.stall || std::ranges::find(excluded, r.id) != excluded.end()) continue;
        out.emplace_back(r.id, r.price);
    }
    return out;
}

std::vector<std::uint32_t> mine_ids(const Market& m) {
    std::vector<std::uint32_t> out;
    for (const MineRow& r : m.mine) out.push_back(r.id);
    return out;
}

bool shows(const Market& m, const items::Item& kind) {
    // A category past the end is clamped to the last chip, so the index stays in range.
    const Chip& chip = CHIPS[std::min<std::size_t>(m.category, CHIPS.size() - 1)];
    if (chip.code == FAVOURITE_CODE) {
        if (std::ranges::find(m.favourites, Kind{kind.group, kind.number}) == m.favourites.end()) return false;
    } else if (chip.code != 0) {
        if (category(kind.group, kind.number) != chip.code) return false;
        // A chip may narrow its category to a single group; the test applies only to chips with a
        // category code of their own.
        if (chip.group && kind.group != *chip.group) return false;
    }
    // Only the name is lowered, so m.search must already be in lower case to match. The name is
    // that of the bare kind, so a listing's level or excellent options cannot be searched for.
    if (!m.search.empty() && text::to_lower(list_name(kind_item({kind.group, kind.number}))).find(m.search) == std::string::npos)
        return false;
    if (m.usable_only && m.class_) {
        const auto def = item_info::info(kind.group, kind.number);
        // The class filter hides only what is known to be unusable. Items without a definition, or
        // with zero in all seven class columns, stay visible.
        if (!def) return true;
        bool any = false;
        for (std::uint8_t c = 0; c < 7; ++c) any = any || item_info::class_column(*def, c) != 0;
        if (!any) return true;
        // The columns run from 0 to 6; a class beyond them has none to read and sees no
        // class-bound item.
        if (*m.class_ > 6) return false;
        return item_info::class_column(*def, std::uint8_t(*m.class_)) != 0;
    }
    return true;
}

std::vector<Row> kinds_shown(const Market& m) {
    std::vector<Row> out;
    for (const Row& r : m.kinds)
        if (shows(m, r.item)) out.push_back(r);
    const auto fav = [&](const Row& r) {
        return std::ranges::find(m.favourites, Kind{r.item.group, r.item.number}) != m.favourites.end();
    };
    // Names are worked out once: a comparison each would cost a tooltip line per step.
    std::vector<std::pair<std::string, Row>> named;
    // The name is finished before the row is moved, since std::move is only a cast and the move
    // happens inside emplace_back. Orders other than by name leave the text empty.
    for (Row& r : out) named.emplace_back(m.kinds_order == 1 ? list_name(r.item) : std::string{}, std::move(r));
    std::ranges::stable_sort(named, [&](const auto& a, const auto& b) {
        const bool fa = fav(a.second), fb = fav(b.second);
        // Favourites lead in every order; the switch only arranges rows within each half. Ties
        // keep the order of m.kinds.
        if (fa != fb) return fa;
        switch (m.kinds_order) {
            case 1: return a.first < b.first;
            case 2: return a.second.price < b.second.price;
            default: return a.second.count > b.second.count;
        }
    });
    out.clear();
    for (auto& [n, r] : named) out.push_back(std::move(r));
    return out;
}

namespace {

using L = LineKinds;

// The rungs of one variant's listings; only the current variant's steps can be picked.
void rungs(std::vector<Line>& out, const std::vector<Row>& rows, const items::Item& item, std::uint32_t wanted) {
    std::uint32_t running = 0;
    for (const Step& s : ladder(rows)) {
        // A rung is marked while the units on cheaper rungs do not yet cover the wanted number.
        // With 5 wanted and counts 3, 4, 2 the running totals are 0, 3, 7, so the first two are
        // marked. A wanted number of 0 marks none.
        out.push_back(L::Rung{running < wanted, s.count, s.price, s.ends, item});
        running += s.count;
    }
}

void buy_lines(std::vector<Line>& out, const Market& m, const ui::Fields& fields) {
    if (!m.kind) {
        for (Row& r : kinds_shown(m)) out.push_back(L::Kind{std::move(r)});
        // Stall rows pass the same filters as kinds, but follow them as single listings and take
        // no part in the kinds' order.
        for (const Row& r : m.stall_rows)
            if (shows(m, r.item)) out.push_back(L::Listing{r});
        return;
    }
    const auto [g, i] = *m.kind;
    if (gear(category(g, i))) {
        for (Row& r : sorted(m.listings, m.sort)) out.push_back(L::Listing{std::move(r)});
        for (const Row& r : m.stall_rows)
            if (r.item.group == g && r.item.number == i && shows(m, r.item)) out.push_back(L::Listing{r});
        return;
    }
    // An empty or unreadable field counts as 1, so the cheapest rung of the current variant is
    // marked even before anything is typed.
    const std::uint32_t wanted = quantity(fields.get(WINDOW, "qty"));
    const auto current = variant(m);
    for (const auto& [key, item] : variants(m.listings)) {
        std::vector<Row> of;
        for (const Row& r : m.listings)
            if (!r.stall && lot_key(r.item) == key) of.push_back(r);
        rungs(out, of, item, key == current ? wanted : 0);
    }
    for (Row& r : sorted(m.listings, 0))
        if (!lot_key(r.item)) out.push_back(L::Listing{std::move(r)});
}

}  // namespace

std::vector<Line> lines(const Market& m, const ui::Fields& fields) {
    std::vector<Line> out;
    switch (m.tab) {
        case Tab::Mine:
            for (const MineRow& r : m.mine) out.push_back(L::Mine{r});
            for (const SoldRow& r : m.sold) out.push_back(L::Sold{r});
            break;
        case Tab::Sell: {
            if (!m.price_rows) break;
            std::vector<Row> of;
            for (const Row& r : m.price_rows->rows)
                if (!m.sell_key || lot_key(r.item) == m.sell_key) of.push_back(r);
            for (const Step& s : ladder(of)) out.push_back(L::Rung{false, s.count, s.price, s.ends, items::Item{}});
            break;
        }
        case Tab::Buy: buy_lines(out, m, fields); break;
    }
    return out;
}

// [SECTION] The hero's items and typed numbers

std::vector<std::uint8_t> likes(const inventory::Inventory& inv, std::uint8_t slot) {
    std::vector<std::uint8_t> out;
    const auto at = inv.items.find(slot);
    if (at == inv.items.end()) return out;
    const items::Item& a = at->second;
    const auto key = lot_key(a);
    out.push_back(slot);
    for (const auto& [s, b] : inv.items) {
        // Only slots 12 to 203 are searched for more. The chosen slot is already in the list, even
        // when it lies outside that range.
        if (s < 12 || s > 203 || s == slot) continue;
        // Keyed items are alike when their keys match. For an item without a key, the other must
        // lack one too and agree in the fields listed; durability is not among them.
        const bool alike = key ? lot_key(b) == key
                               : !lot_key(b) && b.group == a.group && b.number == a.number && b.level == a.level &&
                                     b.option == a.option && b.luck == a.luck && b.skill == a.skill &&
                                     (b.excellent & EXCELLENT_BITS) == (a.excellent & EXCELLENT_BITS) && b.ancient == a.ancient;
        if (alike) out.push_back(s);
    }
    return out;
}

// Gives how many to sell and whether they go as one lot. With 60 alike keyed items and 80 typed, n
// is 60 and the result is {50, true}. Three alike items without a key and 3 typed give {3, false}.
std::pair<std::uint32_t, bool> sell_count(std::optional<std::uint8_t> sell_slot, const ui::Fields& fields,
                                          const inventory::Inventory& inv) {
    const std::uint32_t alike = sell_slot ? std::uint32_t(likes(inv, *sell_slot).size()) : 0;
    // The end iterator stands both for no slot chosen and for an empty one, and is tested before
    // it is dereferenced.
    const auto at = sell_slot ? inv.items.find(*sell_slot) : inv.items.end();
    const bool stack = at != inv.items.end() && lot_key(at->second).has_value();
    const std::uint32_t wanted = quantity(fields.get(WINDOW, "qty_sell"));
    const std::uint32_t n = std::min(std::max<std::uint32_t>(alike, 1), wanted);
    return {stack ? std::min<std::uint32_t>(n, 50) : n, n >= 2 && stack};
}

// The upper bound for the quantity: 1 while no slot is chosen, 0 for an empty slot, else all the
// alike items, with the same cap of 50 for keyed ones as in sell_count.
std::uint32_t sell_most(std::optional<std::uint8_t> sell_slot, const inventory::Inventory& inv) {
    if (!sell_slot) return 1;
    const auto at = inv.items.find(*sell_slot);
    if (at == inv.items.end()) return 0;
    const auto n = std::uint32_t(likes(inv, *sell_slot).size());
    return lot_key(at->second) ? std::min<std::uint32_t>(n, 50) : n;
}

std::string options(const items::Item& it) {
    std::vector<std::string> parts;
    if (it.luck) parts.emplace_back("Luck");
    if (it.skill) parts.emplace_back("Skill");
    // Groups below 12 show four points per option step, so option 3 reads "+12"; the others show
    // the step as a percentage, "+3%".
    if (it.option != 0) parts.push_back(it.group < 12 ? fmt::format("+{}", 4 * it.option) : fmt::format("+{}%", it.option));
    // Counts the set bits, not the value: 0x05 reads "2 exc".
    if (const int n = std::popcount(unsigned(it.excellent & EXCELLENT_BITS)); n > 0) parts.push_back(fmt::format("{} exc", n));
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

std::optional<std::uint32_t> parse_price(std::string_view t) {
    std::string digits;
    for (char c : t)
        if (c != ' ' && c != '\'' && c != ',' && c != '.') digits.push_back(c);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return text::parse_uint<std::uint32_t>(digits);
}

// The result lies between 1 and 999, so callers need not handle zero: "0" and unreadable text give
// 1, "5000" gives 999.
std::uint32_t quantity(std::string_view t) {
    const auto q = parse_price(t);
    if (!q || *q == 0) return 1;
    return std::min<std::uint32_t>(*q, 999);
}

// [SECTION] Favourites file

std::vector<Kind> read_favourites(std::string_view content) {
    std::vector<Kind> out;
    for (std::string_view line : text::split(content, '\n')) {
        line = text::trim(line);
        const std::size_t dash = line.find('-');
        // A line that does not hold two numbers around its first dash is passed over, and the rest
        // is still read: "12-15" becomes {12, 15}. Order and duplicates are kept.
        if (dash == std::string_view::npos) continue;
        const auto g = text::parse_uint<std::uint8_t>(line.substr(0, dash));
        const auto i = text::parse_uint<std::uint16_t>(line.substr(dash + 1));
        if (g && i) out.emplace_back(*g, *i);
    }
    return out;
}

// Must stay in step with read_favourites, which expects one group-number pair per line.
std::string favourites_text(const std::vector<Kind>& favs) {
    std::string out;
    for (const auto& [g, i] : favs) out += fmt::format("{}-{}\n", g, i);
    return out;
}

std::vector<Kind> load_favourites() {
    const auto bytes = vorn::read_user_file(std::string(FAVOURITES));
    // A file that cannot be read gives the same empty list as one without favourites; the caller
    // cannot tell them apart.
    if (!bytes) return {};
    return read_favourites(text::lossy(*bytes));
}

bool save_favourites(const std::vector<Kind>& favs) {
    const auto done = vorn::write_user_file(std::string(FAVOURITES), favourites_text(favs));
    // A failed write is logged and reported as false.
    if (!done) engine::log::info("market: favourites not saved: {}", done.error());
    return done.has_value();
}

}  // namespace market
