// The item rules: the slot table, class ranks, wearing, learning, using, jewels and flight.
#include "windows/rules.hpp"

#include <algorithm>
#include <iterator>

#include "i18n/i18n.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/info.hpp"
#include "items/names.hpp"
#include "items/seasons/seasons.hpp"
#include "tooltip/texts.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"
#include "worlds/worlds.hpp"

namespace windows {

namespace {

// One row of the slot table: kinds of the groups and numbers given are worn in `slot`. The
// first matching row answers.
struct SlotRule {
    // Both ranges include their ends, and a kind matches when its group and its number both fall
    // inside.
    std::uint8_t group_lo, group_hi;
    std::uint16_t lo, hi;
    std::uint8_t slot;
};
constexpr std::uint16_t ALL = 4095;
// Order counts, because narrow rows stand before the row that takes the rest of a group. Kind 4/9
// meets the 8-16 row and gets slot 0, while 4/7 passes both narrow rows and gets slot 1; with the
// wide row first, all of group 4 would land in slot 1.
constexpr SlotRule SLOTS[] = {
    {0, 3, 0, ALL, 0},
    {4, 4, 8, 16, 0}, {4, 4, 18, 19, 0}, {4, 4, 0, ALL, 1},
    {5, 5, 0, 20, 0}, {5, 5, 24, 39, 0}, {5, 5, 0, ALL, 1},
    {6, 6, 0, ALL, 1},
    {7, 7, 0, ALL, 2}, {8, 8, 0, ALL, 3}, {9, 9, 0, ALL, 4}, {10, 10, 0, ALL, 5}, {11, 11, 0, ALL, 6},
    {12, 12, 118, 129, 0},
    {12, 12, 0, 6, 7}, {12, 12, 36, 43, 7}, {12, 12, 49, 50, 7}, {12, 12, 130, 135, 7},
    {13, 13, 0, 4, 8}, {13, 13, 37, 37, 8}, {13, 13, 64, 65, 8}, {13, 13, 67, 67, 8}, {13, 13, 71, 75, 8},
    {13, 13, 80, 80, 8}, {13, 13, 106, 106, 8}, {13, 13, 123, 123, 8},
    {13, 13, 5, 5, 1},
    {13, 13, 8, 10, 10}, {13, 13, 20, 24, 10}, {13, 13, 38, 45, 10}, {13, 13, 68, 68, 10}, {13, 13, 76, 76, 10},
    {13, 13, 107, 107, 10}, {13, 13, 109, 112, 10}, {13, 13, 116, 116, 10}, {13, 13, 122, 122, 10},
    {13, 13, 128, 134, 10},
    {13, 13, 12, 13, 9}, {13, 13, 25, 28, 9}, {13, 13, 113, 115, 9},
    {13, 13, 30, 30, 7},
    {13, 13, 99, 99, 0},
};
// Adding, splitting or dropping a row must go with a new count here, or the build stops.
static_assert(std::size(SLOTS) == 42, "the slot table's rows, one per number range");

// These are class codes divided by 4, one lower than the class numbers in sheet.cpp.
constexpr std::uint8_t DARK_KNIGHT = 1, MAGIC_GLADIATOR = 3;
constexpr std::uint16_t VAZERI = 10;

bool in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }
bool kind(const items::Item& i, std::uint8_t group, std::uint16_t number) { return i.group == group && i.number == number; }

// Names the same kinds as the slot 7 rows of the table; a wing added only there would be wearable
// but would not count in flight_locked.
bool flight_wings(const items::Item& i) {
    if (kind(i, 13, 30)) return true;
    const std::uint16_t n = i.number;
    return i.group == 12 && (in(n, 0, 6) || in(n, 36, 43) || in(n, 49, 50) || in(n, 130, 135));
}
bool flight_mount(const items::Item& i) { return kind(i, 13, 3) || kind(i, 13, 4) || kind(i, 13, 37); }

// Mounts and pets that some maps keep out of slot 8.
bool banned_here(const items::Item& item, std::uint16_t map) {
    if (item.group != 13) return false;
    const bool event = worlds::is_event_map(map);
    switch (item.number) {
        // 13/2 is also kept out of Vazeri, where the flight mount 13/3 stays allowed.
        case 2: return map == worlds::MAP_REVAVO || map == worlds::MAP_VAZERI || event;
        case 3: return map == worlds::MAP_REVAVO || event;
        case 4: case 5: case 37: case 80: return event;
        default: return false;
    }
}

bool stats_reach(const hud::Stats& s, const item_info::Needs& r) {
    using S = hud::Stats;
    return s.stats[S::COMMAND] >= r.command && s.stats[S::ENERGY] >= r.energy && s.stats[S::VITALITY] >= r.vitality &&
           s.stats[S::AGILITY] >= r.agility && s.stats[S::STRENGTH] >= r.strength;
}

// The class test: none when it does not apply, else whether the class may.
std::optional<bool> class_allows(const item_info::Info& info, const hud::Stats& stats, std::uint8_t code) {
    // With no usable class the answer is none, and the callers then judge by the other
    // requirements. Codes up to 27 give columns 0 to 6.
    if (code > 27 || stats.class_ == 0) return std::nullopt;
    const std::uint8_t v = item_info::class_column(info, std::uint8_t(code / 4));
    // Column value 0 shuts the class out; another value is the lowest rank admitted, so 2 refuses
    // rank 1 and takes rank 2.
    return v != 0 && class_rank(code) >= v;
}

bool slot_fits(const item_info::Info& info, std::uint8_t n, std::uint8_t slot, std::uint8_t code) {
    if (n == slot) return true;
    // The table knows rings only as slot 10, so the second ring slot has to be admitted here.
    if (slot == 11 && n == 10) return true;
    const std::uint8_t base = code / 4;
    // A main-hand kind may go into the second hand only for these two classes, and only when it is
    // one-handed.
    return n == 0 && slot == 1 && (base == DARK_KNIGHT || base == MAGIC_GLADIATOR) && !info.two_handed;
}

// Only an absent entry is empty; an item with durability 0 still fills its slot.
bool empty(const inventory::Inventory& inv, std::uint8_t slot) { return !inv.items.contains(slot); }

// Potions whose content belongs to the later seasons.
bool later_potion(const items::Item& item) {
    if (in(item.number, 35, 40)) return true;
    const auto info = item_info::info(item.group, item.number);
    if (!info) return false;
    const bool first_five_none = info->dark_wizard == 0 && info->dark_knight == 0 && info->elf == 0 &&
                                 info->magic_gladiator == 0 && info->dark_lord == 0;
    return first_five_none && (info->summoner != 0 || info->rage_fighter != 0);
}

}  // namespace

std::optional<std::uint8_t> item_slot(std::uint8_t group, std::uint16_t number) {
    for (const SlotRule& r : SLOTS)
        if (group >= r.group_lo && group <= r.group_hi && in(number, r.lo, r.hi)) return r.slot;
    return std::nullopt;
}

bool wearable(const items::Item& item, std::uint8_t slot, const hud::Stats& stats, std::uint8_t code, std::uint16_t map) {
    // The map ban comes first, so the early pass for level 0 below cannot override it.
    if (slot == 8 && banned_here(item, map)) return false;
    // Level 0 skips the slot, class and stat tests; the bag range excludes EXT_END itself.
    if (stats.level == 0 || (slot >= inventory::BAG && slot < inventory::EXT_END)) return true;
    const auto n = item_slot(item.group, item.number);
    if (!n) return false;
    const auto info = item_info::info(item.group, item.number);
    if (!info) return true;
    const bool fit = slot_fits(*info, *n, slot, code);
    const item_info::Needs r = item_info::needs(item);
    const bool reach = stats_reach(stats, r) && stats.level >= r.level;
    if (const auto allowed = class_allows(*info, stats, code)) return *allowed && fit && reach;
    return fit && reach;
}

bool learnable(const items::Item& item, const hud::Stats& stats, std::uint8_t code) {
    const auto info = item_info::info(item.group, item.number);
    if (!info) return true;
    // Only a definite refusal stops here; when the class test does not apply, stats and level
    // decide alone.
    if (const auto allowed = class_allows(*info, stats, code); allowed && !*allowed) return false;
    const item_info::Needs r = item_info::needs(item);
    return stats_reach(stats, r) && stats.level >= r.level;
}

std::optional<std::uint8_t> equip_target(const items::Item& item, const inventory::Inventory& inv, const hud::Stats& stats,
                                         std::uint8_t code, std::uint16_t map) {
    const auto n = item_slot(item.group, item.number);
    if (!n) return std::nullopt;
    // Kinds without a second place get their own slot again, so the second test below just repeats
    // the first. A Dark Knight whose main hand is full gets slot 1 for a one-handed sword, if that
    // slot is empty and he meets the requirements.
    const std::uint8_t alt = *n == 0 ? 1 : *n == 10 ? 11 : *n;
    if (empty(inv, *n) && wearable(item, *n, stats, code, map)) return n;
    if (empty(inv, alt) && wearable(item, alt, stats, code, map)) return alt;
    return std::nullopt;
}

bool usable(const items::Item& item) {
    const std::uint16_t n = item.number;
    if (item.group == 15) return true;
    if (item.group == 14) {
        const bool potion = in(n, 0, 10) || n == 20 || in(n, 35, 40) || in(n, 46, 50);
        // A potion whose season is off falls through to the list below, which shares no number
        // with the potion ranges, and so ends as not usable.
        if (potion && seasons::on(later_potion(item) ? 3 : 0)) return true;
        return n == 11 || n == 19 || n == 28 || in(n, 32, 34) || n == 45 || n == 51 || in(n, 72, 77) || in(n, 170, 172);
    }
    if (item.group == 13) {
        if (n == 15 || n == 18 || n == 29 || n == 44 || n == 125 || n == 145) return true;
        // Level decides here: at level 0 the same kind is the ring that sheet.cpp counts in
        // ring_of_ten.
        return n == 20 && (item.level == 1 || item.level == 2);
    }
    if (item.group == 12) {
        // Group 12 kinds are recognised by their table name, case included, so a renamed entry can
        // stop being usable.
        const auto info = item_info::info(item.group, n);
        return info && (info->name.find("Orb") != std::string_view::npos || info->name.starts_with("Scroll of"));
    }
    return false;
}

RightClick right_click(const items::Item& item, std::uint32_t class_number, std::uint16_t hero_level) {
    using A = RightClick::Action;
    // usable accepts these three kinds, yet the click must not consume them.
    if (kind(item, 14, 19) || kind(item, 13, 18) || kind(item, 13, 29)) return {A::Nothing, 0};
    if (kind(item, 13, 15)) {
        // Hero level is tested before class, so a level 9 hero with a command fruit is told text
        // 749, not 1905.
        if (hero_level < 10) return {A::Tell, 749};
        // A command fruit is only for the Dark Lord.
        if (class_number != 5 && item.level == 4) return {A::Tell, 1905};
        return {A::AskFruit, 0};
    }
    return {A::Consume, 0};
}

bool upgrades(std::uint16_t jewel, const items::Item& t) {
    const bool gear = t.group <= 11 && !kind(t, 4, 7) && !kind(t, 4, 15);
    const std::uint16_t n = t.number;
    // Narrower than flight_wings: 12/130 to 12/135 are not listed, so no jewel applies to them.
    const bool wings = (t.group == 12 && (in(n, 0, 6) || in(n, 36, 43) || in(n, 49, 50))) || kind(t, 13, 30);
    if (!gear && !wings) return false;
    switch (jewel) {
        // 43 and 44 need a harmony option already present, while 42 needs gear without one.
        case 43: case 44: return t.harmony_option != 0;
        case 42: return gear && t.harmony_option == 0;
        // The limit is the level before the jewel: 5 is accepted, 6 is refused.
        case 13: return t.level < 6;
        case 14: return t.level < 9;
        case 16: return t.option < 4;
        default: return false;
    }
}

bool flight_locked(std::uint16_t map, std::uint8_t slot, const inventory::Inventory& inv) {
    if (map != VAZERI || (slot != 7 && slot != 8)) return false;
    // A piece with durability 0 counts as not worn, both as the item to lock and as the other one
    // that would free it.
    auto worn = [&](std::uint8_t s) -> const items::Item* {
        const auto it = inv.items.find(s);
        return it != inv.items.end() && it->second.durability > 0 ? &it->second : nullptr;
    };
    const items::Item* item = worn(slot);
    if (!item) return false;
    const items::Item* other = worn(slot == 8 ? 7 : 8);
    // With wings and a flight mount both worn, either may come off; the one left is then locked.
    if (slot == 8) return flight_mount(*item) && !(other && flight_wings(*other));
    return flight_wings(*item) && !(other && flight_mount(*other));
}

std::string fruit_title(const items::Item& item) {
    // The stat each fruit level adds, as the game's text table names it.
    constexpr std::uint32_t STAT_TEXTS[] = {168, 169, 167, 166, 1900};
    // Must precede the indexing below, since the item level is the index and only 0 to 4 have a
    // text.
    if (item.level >= std::size(STAT_TEXTS)) return items::name(item);
    const std::string stat = tooltip::gt(STAT_TEXTS[item.level]);
    const auto first = stat.find_first_not_of(" \t\r\n");
    // A blank text is caught first because substr would throw on a start of npos.
    const std::string trimmed = first == std::string::npos ? "" : stat.substr(first, stat.find_last_not_of(" \t\r\n") - first + 1);
    return i18n::fill(i18n::tr("windows.fruit_of_l"), {{"l", trimmed}});
}

}  // namespace windows
