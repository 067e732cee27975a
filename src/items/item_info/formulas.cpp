// Item stat formulas: damage, defence, durability, requirements, help rows, repairability,
// skill teaching and the look-up by name.
#include "items/item_info/formulas.hpp"

#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/base/num.hpp"
#include "items/item_info/tables.hpp"
#include "items/kinds.hpp"
#include "items/seasons/seasons.hpp"

namespace item_info {
namespace {

// The sum or product is finished in 64 bits and cut afterwards, so a result above 65535 stops
// there; a bare cast would wrap 65536 to 0.
std::uint16_t clamp16(std::uint64_t v) { return static_cast<std::uint16_t>(std::min<std::uint64_t>(v, 65535)); }

using num::in;

// base + 3 L + extra(L); 0 stays 0.
std::uint16_t rise(std::uint16_t base, std::uint32_t level) {
    // A base of 0 means the kind lacks the stat; without this return level 15 would invent 45 + 21
    // = 66. A base of 20 at level 11 gives 20 + 33 + 3 = 56.
    if (base == 0) return 0;
    return clamp16(std::uint64_t{base} + 3 * level + level_extra(level));
}

// factor x G x percent / 100 + 20; 0 stays 0.
std::uint16_t stat_need(std::uint64_t factor, std::uint64_t g, std::uint64_t percent) {
    // Without this return the constant 20 below would become a requirement of kinds that have
    // none.
    if (factor == 0) return 0;
    // Multiplying before dividing keeps the fraction until the end: factor 80, g 30 and 3 percent
    // give 7200 / 100 + 20 = 92.
    return clamp16(factor * g * percent / 100 + 20);
}

// Works as a chain of early returns, so order matters: lists of constants first, which ignore the
// column r and the item level l, then the kinds whose r is 0, then r with a per-level addition
// that depends on the group.
std::uint16_t level_need(std::uint8_t group, std::uint16_t n, std::uint16_t r, std::uint32_t l) {
    if (group == 15) {
        switch (n) {
            case 28: case 29: return 220;
            case 30: case 32: return 150;
            case 31: return 180;
            case 33: return 200;
            case 34: return 120;
            case 35: return 80;
            case 36: return 50;
            default: return 0;
        }
    }
    // A number inside these ranges without a case of its own needs level 0, whatever its column
    // holds.
    if (group == 12 && (in(n, 7, 14) || in(n, 16, 19) || in(n, 21, 24))) {
        switch (n) {
            case 7: return 80;
            case 12: return 170;
            case 13: return 28;
            case 14: return 120;
            case 17: return 130;
            case 19: return 160;
            default: return 0;
        }
    }
    if (group == 12 && in(n, 44, 48)) return 100;
    if (group == 12 && n == 35) return 0;
    // Stands after the constant lists because those apply even when the column is 0. 13/10 is the
    // one kind here that gets a requirement from its level alone.
    if (r == 0) {
        if (group == 13 && n == 10) return l <= 2 ? 20 : 50;
        return 0;
    }
    if (group <= 11) return r;
    if (group == 12) {
        if (n == 15 || n == 20 || n == 26 || in(n, 30, 40)) return r;
        // The ull factor moves the sum to 64 bits before the clamp. A column of 180 at level 5
        // gives 200 here and 205 on the next line.
        if (in(n, 0, 2) || n == 41 || n == 49) return clamp16(r + 4ull * l);
        if (in(n, 3, 6) || n == 42) return clamp16(r + 5ull * l);
        // The column is dropped for these numbers. 44 to 49 have already returned above, so they
        // are not affected.
        if (n == 43 || n >= 50) return 0;
        return r;
    }
    if (group == 13) {
        if (n == 4) return clamp16(r + 2ull * l);
        if (n == 37) return r;
        return clamp16(r + 4ull * l);
    }
    if (group == 14) return clamp16(r + 4ull * l);
    return r;
}

// Indexed by item level 0 to 9; needs() holds the index at 9, so higher levels keep the last
// entry.
constexpr std::uint16_t ORB_OF_SUMMONING_ENERGY[] = {30, 60, 90, 130, 170, 210, 300, 800, 1350, 1850};

}  // namespace

// The guard is needed because l is unsigned: l - 9 would wrap to a huge number at low levels.
std::uint32_t level_extra(std::uint32_t l) { return l > 9 ? (l - 9) * (l - 8) / 2 : 0; }

// Levels 1 to 4 add 1 each, 5 to 9 add 2, 10 to 14 add 3 to 7, and each later one adds 8. Base 20
// at level 11 gives 20 + 4 + 10 + 3 + 4 = 41.
std::uint32_t durability_steps(std::uint32_t base, std::uint32_t level) {
    if (level <= 4) return base + level;
    std::uint32_t d = base + 4;
    for (std::uint32_t l = 5; l <= level; ++l) d += l <= 9 ? 2 : (l <= 14 ? l - 7 : 8);
    return d;
}

// needs() and value() ask this before they treat excellent bits as a reason to add 25 to the item
// level.
bool wing_like(std::uint8_t group, std::uint16_t n) {
    if (group == 12) return in(n, 3, 6) || in(n, 36, 43) || n == 49 || n == 50;
    if (group == 13) return n == 30 || n == 37;
    return false;
}

// Meant for the last argument of damage(), where 0 selects the computed excellent rise instead.
std::uint16_t fixed_rise(std::uint8_t group, std::uint16_t n) {
    if (group == 2 && n == 6) return 15;
    if (group == 4 && n == 6) return 30;
    if (group == 5 && n == 7) return 25;
    return 0;
}

std::pair<std::uint16_t, std::uint16_t> damage(std::uint16_t min, std::uint16_t max, std::uint16_t item_level,
                                               std::uint8_t level, bool excellent, bool ancient,
                                               std::uint16_t fixed) {
    // Runs once per bound, but the excellent and ancient rises are computed from min both times,
    // so both bounds move by the same amount unless one is 0 or clamped.
    auto bound = [&](std::uint16_t b) -> std::uint16_t {
        if (b == 0) return 0;
        std::uint64_t v = b;
        // The fixed rise replaces the computed one for excellent items that are not ancient; an
        // ancient item takes the computed rise even when fixed is set.
        if (excellent && !ancient && fixed != 0) {
            v += fixed;
        } else if (excellent || ancient) {
            // The test avoids a division by zero. The product keeps its low 16 bits, so a min of
            // 2622 gives 65550 % 65536 = 14. With min 20 and item level 25 the rise is 500 / 25 +
            // 5 = 25.
            if (item_level != 0) v += ((std::uint32_t{min} * 25) % 65536) / item_level + 5;
            if (ancient) v += (std::uint32_t{item_level} + 30) / 40 + 5;
        }
        v += 3u * level + level_extra(level);
        return clamp16(v);
    };
    return {bound(min), bound(max)};
}

std::uint16_t defense(const Info& info, std::uint8_t level, bool excellent, bool ancient, bool shield) {
    const std::uint64_t d = info.defense;
    const std::uint64_t k = info.item_level;
    if (d == 0) return 0;
    if (shield) {
        std::uint64_t r = d + level;
        // The divisor is at least 30, so an item level of 0 needs no test here. Defence 20, item
        // level 30 and level 5 give 25 + 500 / 60 + 2 = 35.
        if (ancient) r += ((d + level) * 20 % 65536) / (k + 30) + 2;
        return clamp16(r);
    }
    std::uint64_t r = d;
    // Excellent and ancient share this rise, and it is added once when both hold. Defence 30 at
    // item level 40 becomes 30 + 8 + 9 + 4 = 51.
    if ((excellent || ancient) && k != 0) r += k / 5 + (d * 12 % 65536) / k + 4;
    // Reads r after the rise above, so the two lines cannot be swapped. Continuing from 51: 70 /
    // 30 + 153 / 70 + 2 = 6, giving 57.
    if (ancient) r += (k + 30) / 30 + (r * 3 % 65536) / (k + 30) + 2;
    const std::uint64_t step = info.wing_tier == 2 ? 2 : info.wing_tier == 3 ? 4 : 3;
    r += step * level + level_extra(level);
    // Tier 3 gains one more point for each level past 9: at level 12 it adds 48 + 6 + 3 = 57 in
    // total.
    if (info.wing_tier == 3 && level > 9) r += level - 9u;
    return clamp16(r);
}

std::uint16_t max_durability(std::uint16_t base, std::uint8_t level, bool excellent, bool ancient) {
    std::uint32_t d = std::min<std::uint32_t>(durability_steps(base, level) % 65536, 255);
    // Ancient takes precedence, so an item that is both gets 20, not 35. Base 50 at level 15 is
    // 97, or 117 when ancient.
    d += ancient ? 20 : excellent ? 15 : 0;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(d, 255));
}

Needs needs(const items::Item& it) {
    const auto def = info(it.group, it.number);
    if (!def) return {};
    const bool excellent = (it.excellent & 0x3F) != 0 && !wing_like(it.group, it.number);
    // The 25 is added once even if the item is both excellent and ancient.
    const std::uint64_t k = def->item_level + ((excellent || it.ancient != 0) ? 25u : 0u);
    const std::uint32_t l = it.level;
    const std::uint64_t g = k + 3 * l;

    Needs n;
    n.level = level_need(it.group, it.number, def->req_level, l);
    // Being ancient alone does not raise the level requirement, and a requirement of 0 stays 0.
    if (excellent && n.level != 0 && it.group > 11) n.level = clamp16(n.level + 20u);

    // Tested first because this kind ignores its energy column, even a column of 0.
    if (it.group == 12 && it.number == 11) {
        n.energy = ORB_OF_SUMMONING_ENERGY[std::min<std::uint32_t>(l, 9)];
    } else if (def->energy == 0) {
        n.energy = 0;
    } else if (it.group == 15 && def->req_level != 0) {
        // Group 15 scales by the required level column, so the item's own level has no effect:
        // factor 50 and required level 40 give 8000 / 100 + 20 = 100.
        n.energy = stat_need(def->energy, def->req_level, 4);
    } else if (it.group == 5 && in(it.number, 21, 23)) {
        // These numbers gain one step per item level instead of three, at 3 percent instead of 4.
        n.energy = stat_need(def->energy, k + l, 3);
    } else {
        n.energy = stat_need(def->energy, g, 4);
    }

    n.strength = stat_need(def->strength, g, 3);
    const bool ammunition = it.group == 4 && (it.number == 7 || it.number == 15);
    // Each option level adds 4 strength after the formula, so option 3 adds 12. The two ammunition
    // kinds are left out.
    if (it.group <= 11 && !ammunition) n.strength = clamp16(n.strength + 4u * it.option);
    n.agility = stat_need(def->agility, g, 3);
    n.vitality = stat_need(def->vitality, g, 3);
    n.command = def->command;
    return n;
}

Row row(std::uint8_t group, std::uint16_t number, const Info& def, std::uint8_t level) {
    const std::uint32_t l = level;
    const std::uint64_t g = def.item_level + 3ull * l;
    Row r;
    r.damage_min = rise(def.damage_min, l);
    r.damage_max = rise(def.damage_max, l);
    r.strength = stat_need(def.strength, g, 3);
    r.agility = stat_need(def.agility, g, 3);
    r.vitality = stat_need(def.vitality, g, 3);
    r.command = stat_need(def.command, g, 3);
    if (def.energy != 0) {
        const std::uint64_t base = (group == 15 && def.req_level != 0) ? std::uint64_t{def.energy} * def.req_level
                                                                        : std::uint64_t{def.energy} * g;
        r.energy = clamp16(base * 4 / 100 + 20);
    }
    // The row shows 0 for these kinds, while needs() still works out a level for them through
    // level_need().
    r.req_level = teaches_skill(group, number) ? 0 : def.req_level;
    if (def.magic_power != 0) {
        const bool scepter = group == 2 && (in(number, 8, 15) || number == 17 || number == 18);
        // The level rise goes in before the halving and 2 per level after it. Power 50 at level 10
        // is (50 + 30 + 1) / 2 = 40, then 60, or 40 for the scepter numbers.
        std::uint64_t m = (std::uint64_t{def.magic_power} + 3 * l + level_extra(l)) / 2;
        if (!scepter) m += 2 * l;
        r.magic_power = clamp16(m);
    }
    r.defense = defense(def, level, false, false, group == 6);
    r.defense_rate = rise(def.defense_rate, l);
    return r;
}

bool repairable(std::uint8_t group, std::uint16_t n) {
    // Most groups here are repairable with some numbers taken out; group 13 works the other way
    // round and lists the numbers that are. Groups 14 and above are not.
    switch (group) {
        case 0: case 1: case 2: case 3: case 5: case 6: return true;
        case 4: return n != 7 && n != 15;
        case 7: case 8: case 9: case 10: case 11: return !in(n, 62, 72);
        case 12: return !in(n, 7, 19) && !in(n, 130, 135);
        case 13:
            return n == 6 || n == 8 || n == 9 || n == 12 || n == 13 || in(n, 21, 28) || n == 30 || n == 31 ||
                   n == 52 || n == 53 || in(n, 77, 79) || in(n, 95, 102) || n == 108 || in(n, 117, 120) ||
                   in(n, 128, 134);
        default: return false;
    }
}

bool teaches_skill(std::uint8_t group, std::uint16_t n) {
    if (group == 15) return true;
    // These ranges match the group 12 branches of level_need() that answer before the column is
    // read; keep the two in step when a number is added.
    if (group == 12) return in(n, 7, 14) || in(n, 16, 19) || in(n, 21, 24) || n == 35 || in(n, 44, 48);
    return false;
}

std::optional<std::pair<std::uint8_t, std::uint16_t>> by_name(std::string_view text, KindShown shown) {
    // The empty test must come first, since front() on an empty view is undefined.
    if (text.empty() || text.front() != '/') return std::nullopt;
    const std::string_view name = text.substr(1);
    // The name table is sorted by group and number, the order the look-up must answer in.
    for (const auto& row : internal::names()) {
        if (row.number > 511) continue;
        if (!text::iequal_ascii(row.name, name)) continue;
        if (!items::item(row.group, row.number)) continue;
        // A null `shown` means no filter. A kind that is filtered out does not end the search, so
        // a later kind of the same name can still answer.
        if (shown && !shown(row.group, row.number)) continue;
        return std::pair{row.group, row.number};
    }
    return std::nullopt;
}

std::optional<std::pair<std::uint8_t, std::uint16_t>> by_name(std::string_view text) {
    // The lambda must stay without captures, or it would not convert to the function pointer
    // KindShown.
    return by_name(text, [](std::uint8_t g, std::uint16_t n) { return seasons::on(seasons::item(g, n)); });
}

}  // namespace item_info
