// The character sheet's numbers. Unsigned 32-bit integer arithmetic with truncating division
// unless a step says float (single precision, truncated toward zero) or 16-bit.
//
// Index: [SECTION] Item questions, [SECTION] Damage, [SECTION] Defence, [SECTION] Wizardry,
// [SECTION] The sheet
#include "windows/sheet.hpp"

#include <cmath>
#include <initializer_list>

#include "endurance/endurance.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/info.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace windows {

namespace {

using items::Item;
using u32 = std::uint32_t;

// Class numbers as hud::Stats holds them, not the code / 4 values of rules.cpp.
constexpr u32 DARK_KNIGHT = 2, ELF = 3, MAGIC_GLADIATOR = 4, DARK_LORD = 5;

// [SECTION] Item questions

struct Worn {
    // Held by reference, so the SheetInput must outlive this object and the item pointers it hands
    // out.
    const SheetInput& in;
    // Set options summed by kind (0-22 used).
    std::array<u32, 32> set{};

    const Item* at(std::uint8_t slot) const {
        const auto it = in.worn.find(slot);
        return it == in.worn.end() ? nullptr : &it->second;
    }
    // The item at the slot when its kind is known.
    std::optional<std::pair<const Item*, item_info::Info>> known(std::uint8_t slot) const {
        // The item is returned as a pointer into the worn map, its table data as a copy. Nothing
        // here looks at durability, so callers that care must test it themselves.
        const Item* item = at(slot);
        if (!item) return std::nullopt;
        const auto info = item_info::info(item->group, item->number);
        if (!info) return std::nullopt;
        return std::pair{item, *info};
    }
};

bool one_of(std::uint16_t n, std::initializer_list<std::uint16_t> list) {
    for (std::uint16_t v : list)
        if (v == n) return true;
    return false;
}

bool excellent(const Item& it) { return (it.excellent & 0x3F) != 0; }

float durability_factor(const Item& it) {
    if (it.durability == 0) return 0;
    // These kinds do not weaken with wear; they count in full until durability reaches 0.
    if (it.group == 13 && (it.number <= 5 || it.number == 10 || it.number == 37)) return 1;
    const std::uint16_t most = endurance::max_of(it);
    // Avoids dividing by zero for kinds without a maximum.
    if (most == 0) return 1;
    const float r = float(it.durability) / float(most);
    if (r < 0.2f) return 0.5f;
    if (r < 0.3f) return 0.7f;
    if (r < 0.5f) return 0.8f;
    return 1;
}

// The item's additional option when its text id is `id`, else 0.
u32 option(const Item& it, std::uint32_t id) {
    const auto o = tooltip::option_special(it);
    return o && o->first == id ? o->second : 0;
}

// The harmony value for the wanted options; 0 when the row is missing, the level too low or
// the option not wanted.
u32 harmony(const SheetInput& in, const Item& it, std::initializer_list<std::uint8_t> wanted) {
    bool want = false;
    for (std::uint8_t w : wanted) want = want || w == it.harmony_option;
    if (!want) return 0;
    const item_info::Harmony* row = item_info::try_harmony_of(in.harmony, it);
    return row ? u32(item_info::harmony_amount(*row, it.harmony_level)) : 0;
}

// Negative values are caught first because converting them to an unsigned integer is undefined in
// C++.
u32 cut(float v) { return v <= 0 ? 0 : u32(v); }

// [SECTION] Damage

struct Hand {
    u32 min = 0, max = 0;
};

std::optional<Hand> weapon(const Worn& w, std::uint8_t slot) {
    const auto k = w.known(slot);
    // Shields and kinds without a maximum damage are no weapon. A weapon at durability 0 still
    // returns a value, so it still counts as held.
    if (!k || k->first->group > 5 || k->second.damage_max == 0) return std::nullopt;
    const Item& it = *k->first;
    const item_info::Info& def = k->second;
    const float f = durability_factor(it);
    const auto [dmin, dmax] = item_info::damage(def.damage_min, def.damage_max, def.item_level, it.level, excellent(it),
                                                it.ancient != 0, item_info::fixed_rise(it.group, it.number));
    const u32 extra = option(it, 88);
    // Staffs (group 5) get no harmony damage here; their harmony option feeds wizardry_addition
    // instead.
    const bool blade = it.group <= 4;
    Hand h;
    // Harmony is added outside the durability factor, so wear does not reduce it. Option 1 raises
    // only the minimum, 2 only the maximum, 5 both.
    h.min = (blade ? harmony(w.in, it, {1, 5}) : 0) + cut(f * float(extra + dmin));
    h.max = cut(f * float(extra + dmax)) + (blade ? harmony(w.in, it, {2, 5}) : 0);
    return h;
}

bool bow_rule(const Worn& w) {
    bool bow = false;
    for (std::uint8_t s : {0, 1}) {
        const auto k = w.known(s);
        if (!k) continue;
        // One worn-out known item in either hand cancels the bow formula, even when the other hand
        // holds a working bow.
        if (k->first->durability == 0) return false;
        const Item& it = *k->first;
        // 4/7 and 4/15 are the ammunition kinds and do not make a bow by themselves.
        bow = bow || (it.group == 4 && it.number != 7 && it.number != 15);
    }
    return bow;
}

Hand class_damage(const Worn& w, u32 cls, u32 str, u32 agi, u32 ene) {
    // The bow formula goes before the class, so it applies to whoever holds one. Each quotient is
    // cut by itself: agility 280 and strength 140 give 40 + 10 = 50 and 70 + 17 = 87.
    if (bow_rule(w)) return {agi / 7 + str / 14, agi / 4 + str / 8};
    switch (cls) {
        case DARK_KNIGHT: return {str / 6, str / 4};
        // Here the sum is divided, not each stat: 13 and 13 give 26 / 7 = 3, where separate
        // divisions would give 2.
        case ELF: return {(str + agi) / 7, (str + agi) / 4};
        case MAGIC_GLADIATOR: return {str / 6 + ene / 12, str / 4 + ene / 8};
        case DARK_LORD: return {str / 7 + ene / 14, str / 5 + ene / 10};
        default: return {str / 8, str / 4};
    }
}

// The excellent damage options of the hand's weapon and the necklace.
u32 excellent_damage(const Worn& w, std::uint8_t hand, u32 v, u32 level) {
    u32 p = 0, q = 0;
    // The necklace is in both passes, so it raises the damage of each hand.
    for (std::uint8_t s : {hand, std::uint8_t(9)}) {
        const auto k = w.known(s);
        const Item* it = k ? k->first : nullptr;
        if (!it || it->durability == 0) continue;
        // Necklaces 12, 25 and 27 are absent because wizardry counts those.
        if (!(it->group <= 4 || (it->group == 13 && one_of(it->number, {13, 26, 28})))) continue;
        p += (it->excellent & 0x10) != 0;
        q += (it->excellent & 0x08) != 0;
    }
    // Each 0x10 option adds a twentieth of the level, each 0x08 option multiplies by 1.02. With v
    // 200, level 100 and one of each: (200 + 5) x 1.02 = 209.1, cut to 209.
    return cut(std::pow(1.02f, float(q)) * float(v + p * (level / 20)));
}

bool ring_of_ten(const Worn& w) {
    for (std::uint8_t s : {10, 11}) {
        const auto k = w.known(s);
        const Item* it = k ? k->first : nullptr;
        // One such ring is enough; a second adds nothing.
        if (it && it->group == 13 && it->number == 20 && it->level == 0 && it->durability > 0) return true;
    }
    return false;
}

// The tenth is truncated: 105 becomes 115.
u32 add_tenth(u32 v, bool ring) { return ring ? v + v / 10 : v; }

// The ammunition level that raises a bow's damage; none without one.
std::optional<u32> ammunition(const Worn& w) {
    const auto a = w.known(0), b = w.known(1);
    if (!a || !b || a->first->group != 4 || b->first->group != 4) return std::nullopt;
    // 4/7 counts in the second hand and 4/15 in the main hand. The level returned for 4/15 can be
    // 0, which the caller's range test drops.
    if (b->first->number == 7 && b->first->level != 0) return b->first->level;
    if (a->first->number == 15) return a->first->level;
    return std::nullopt;
}

// [SECTION] Defence

std::uint16_t rate_value(const Item& it, const item_info::Info& def) {
    const std::uint16_t rd = def.defense_rate, k = def.item_level, lv = it.level;
    if (rd == 0) return 0;
    std::uint16_t v = std::uint16_t(rd + lv * 3);
    // The casts keep each step in 16 bits, so a large product wraps instead of growing. Rate 20,
    // item level 50 and level 11 on an excellent piece: 20 + 33, then 500 / 50 + 5, then 2 x 3 /
    // 2, in all 71.
    if (k != 0 && (excellent(it) || it.ancient != 0)) v = std::uint16_t(v + std::uint16_t(std::uint16_t(rd * 25) / k) + 5);
    if (lv > 9) v = std::uint16_t(v + (lv - 9) * (lv - 8) / 2);
    return v;
}

struct Defence {
    float d = 0, dr = 0;
};

Defence armour(const Worn& w, u32 cls, u32 agi) {
    Defence out;
    // The agility share stays a float, and its fraction survives until sheet cuts the totals.
    const float a = float(agi);
    switch (cls) {
        case DARK_LORD: out = {a / 7, a / 7}; break;
        case DARK_KNIGHT: out = {a / 3, a / 3}; break;
        case ELF: out = {a / 10, a / 4}; break;
        default: out = {a / 4, a / 3}; break;
    }
    for (std::uint8_t s = 1; s <= 7; ++s) {
        const auto k = w.known(s);
        // The second hand counts only with a shield, not with a weapon or ammunition.
        if (!k || (s == 1 && k->first->group != 6)) continue;
        const Item& it = *k->first;
        const float f = durability_factor(it);
        // Wings pass as not excellent, so their excellent bits do not raise the defence value.
        const bool exc = excellent(it) && !item_info::wing_like(it.group, it.number);
        const std::uint16_t value = item_info::defense(k->second, it.level, exc, it.ancient != 0, it.group == 6);
        const u32 from_harmony = it.group >= 6 && it.group <= 11 ? harmony(w.in, it, {1}) : 0;
        // Each piece is cut to a whole number before it is added; summing the floats first would
        // give other totals.
        out.d += float(from_harmony + cut(f * float(option(it, 91) + value)));
        out.dr += float(cut(f * float(option(it, 90) + rate_value(it, k->second))));
    }
    return out;
}

u32 excellent_rate_items(const Worn& w) {
    u32 n = 0;
    for (const auto& [slot, it] : w.in.worn) {
        if (slot > 11 || it.durability == 0 || (it.excellent & 0x02) == 0 || !w.known(slot)) continue;
        // Of the worn kinds only armour, shields and these rings count; each one raises the rate
        // by a factor of 1.1 in sheet.
        n += (it.group >= 6 && it.group <= 11) || (it.group == 13 && one_of(it.number, {8, 9, 21, 22, 23, 24}));
    }
    return n;
}

// The lowest level of the full set, none without a full set.
std::optional<u32> full_set(const Worn& w, u32 cls) {
    const auto boots = w.known(6);
    if (!boots) return std::nullopt;
    // The boots set the number that the other pieces must share.
    const std::uint16_t n = boots->first->number;
    std::uint8_t first = 2;
    if (cls == MAGIC_GLADIATOR) {
        if (item_info::info(7, n)) return std::nullopt;  // his sets never count a helm
        first = 3;
    }
    u32 lowest = 255;
    for (std::uint8_t s = first; s <= 6; ++s) {
        const auto k = w.known(s);
        // One missing, different or worn-out piece means no set at all.
        if (!k || k->first->number != n || k->first->durability == 0) return std::nullopt;
        lowest = std::min<u32>(lowest, k->first->level);
    }
    return lowest;
}

// [SECTION] Wizardry

u32 staff_rise(const Worn& w, std::uint8_t slot) {
    const auto k = w.known(slot);
    if (!k) return 0;
    const Item& it = *k->first;
    const item_info::Info& def = k->second;
    if (!(it.group == 5 || (it.group == 0 && def.magic_power > 0))) return 0;
    u32 p = def.magic_power;
    const u32 kl = def.item_level, c = item_info::fixed_rise(it.group, it.number), lv = it.level;
    const bool exc = excellent(it), anc = it.ancient != 0;
    // An excellent piece with a fixed rise takes that and skips the item level formula, unless it
    // is also ancient.
    if (exc && !anc && c > 0) {
        p += c;
    } else if (exc || anc) {
        // The remainder keeps the product in 16 bits. Magic power 60 and item level 75 give 60 +
        // 1500 / 75 + 5 = 85; an ancient piece then adds 105 / 60 + 2 = 3, making 88.
        if (kl > 0) p = p + ((p * 25) % 65536) / kl + 5;
        if (anc) p = p + (kl + 30) / 60 + 2;
    }
    const u32 value = 2 * lv + ((3 * lv + p + item_info::level_extra(lv)) % 65536) / 2;
    return cut(float(value) * durability_factor(it));
}

u32 wizardry_addition(const Worn& w) {
    u32 b = 0;
    if (const auto k = w.known(0); k && k->first->group <= 5) {
        const Item& it = *k->first;
        // For these swords the option with text id 88 counts toward wizardry as well as toward
        // weapon damage.
        const bool adds_damage = it.group == 0 && one_of(it.number, {21, 23, 25, 28, 31});
        b += (it.group == 5 ? harmony(w.in, it, {1}) : 0) +
             cut(durability_factor(it) * float(option(it, 89) + (adds_damage ? option(it, 88) : 0)));
    }
    if (const auto k = w.known(7)) b += cut(float(option(*k->first, 89)) * durability_factor(*k->first));
    return b;
}

u32 wizardry(const Worn& w, u32 x, u32 b, bool ring, u32 level) {
    // The tenth of the ring applies to energy share and additions together, before the excellent
    // options.
    const u32 v = add_tenth(x + b, ring);
    u32 p = 0, q = 0;
    for (const auto& [slot, it] : w.in.worn) {
        if (slot > 11 || slot == 7 || it.durability == 0 || !w.known(slot)) continue;
        if (!(it.group == 5 || (it.group == 13 && one_of(it.number, {12, 25, 27})))) continue;
        p += (it.excellent & 0x10) != 0;
        q += (it.excellent & 0x08) != 0;
    }
    // The set percentage comes last, on the value already cut: 209 with set kind 7 at 10 gives 110
    // x 209 / 100 = 229.
    return (100 + w.set[7]) * cut(std::pow(1.02f, float(q)) * float(v + p * (level / 20))) / 100;
}

}  // namespace

// [SECTION] The sheet

Sheet sheet(const hud::Stats& stats, const SheetInput& in) {
    Worn w{in};
    // Options of the same kind add up; a kind outside the array is ignored, since writing it would
    // run past the end.
    for (const auto& [kind, value] : in.set_options)
        if (kind < w.set.size()) w.set[kind] += value;
    Sheet out;
    // Set kinds 2 and 3 change places because the sheet lists vitality before energy.
    out.bonus = {w.set[0], w.set[1], w.set[3], w.set[2], w.set[4]};
    for (const auto& [slot, it] : in.worn) {
        // A worn-out piece gives no ancient bonus.
        if (slot > 11 || it.ancient_bonus == 0 || it.durability == 0) continue;
        const auto def = item_info::info(it.group, it.number);
        constexpr std::size_t BONUS_OF[] = {0, 0, 1, 3, 2};  // ancient stat 1-4: str, agi, ene, vit
        if (def && def->ancient_stat >= 1 && def->ancient_stat <= 4) out.bonus[BONUS_OF[def->ancient_stat]] += it.ancient_bonus * 5u;
    }
    const u32 cls = stats.class_, level = stats.level;
    // Set and ancient bonuses join the stats here, so the formulas below work on the raised
    // values.
    const u32 str = stats.stats[hud::Stats::STRENGTH] + out.bonus[0], agi = stats.stats[hud::Stats::AGILITY] + out.bonus[1],
              ene = stats.stats[hud::Stats::ENERGY] + out.bonus[3], cmd = stats.stats[hud::Stats::COMMAND] + out.bonus[4];

    Hand base = class_damage(w, cls, str, agi, ene);
    // The wing option goes into the base before the hands are split, so both hands carry it.
    if (const auto k = w.known(7)) {
        const u32 wings = cut(float(option(*k->first, 88)) * durability_factor(*k->first));
        base.min += wings, base.max += wings;
    }
    const bool ring = ring_of_ten(w);
    const std::array<std::optional<Hand>, 2> weapons{weapon(w, 0), weapon(w, 1)};
    std::array<Hand, 2> hands{};
    for (std::uint8_t h = 0; h < 2; ++h) {
        const Hand wv = weapons[h].value_or(Hand{});
        // The order affects the result: ring tenth on class plus weapon damage, then the flat set
        // bonus, then the excellent options.
        hands[h].min = excellent_damage(w, h, add_tenth(base.min + wv.min, ring) + w.set[5], level);
        hands[h].max = excellent_damage(w, h, add_tenth(base.max + wv.max, ring) + w.set[6], level);
    }
    const bool two_weapons = (cls == DARK_KNIGHT || cls == MAGIC_GLADIATOR) && weapons[0] && weapons[1];
    // Without a main-hand weapon the second hand answers; with no weapon at all that is the plain
    // class damage with its bonuses.
    Hand damage = weapons[0] ? hands[0] : hands[1];
    if (two_weapons) {
        // Each hand is cut separately: 100 and 80 give 55 + 44 = 99.
        damage = {hands[0].min * 55 / 100 + hands[1].min * 55 / 100, hands[0].max * 55 / 100 + hands[1].max * 55 / 100};
        out.boosted = true;
    }
    if (const auto a = ammunition(w); a && *a >= 1 && *a <= 3) {
        // Levels 1, 2 and 3 add 3, 5 and 7 percent, plus 1. At level 1, 250 becomes 250 + 7 + 1 =
        // 258.
        for (u32* v : {&damage.min, &damage.max}) *v = cut(float(*v) * float(2 * *a + 1) * 0.01f) + *v + 1;
        out.boosted = true;
    }

    // Multiplying before dividing keeps the half: level 100, agility 101 and strength 50 give 500
    // + 151 + 12 for classes other than Dark Lord, before the set bonus.
    out.attack_rate = w.set[9] + level * 5 + (cls == DARK_LORD ? agi * 5 / 2 + str / 6 + cmd / 10 : agi * 3 / 2 + str / 4);

    Defence def = armour(w, cls, agi);
    const float rate_rise = std::pow(1.1f, float(excellent_rate_items(w)));
    out.defense_rate = cut(def.dr * rate_rise);
    if (const auto lowest = full_set(w, cls)) {
        out.full_set = true;
        // Five percent for each level of the lowest piece above 9, from 5 at level 10 to 30 at
        // level 15.
        if (*lowest >= 10 && *lowest <= 15) def.d = def.d + def.d * float(*lowest * 5 - 45) / 100;
        const float x = def.dr * rate_rise;
        // Only the surplus is stored, and defense_rate stays without it: a rate of 105.5 gives 116
        // - 105 = 11.
        out.set_defense_rate = cut(x * 1.1f) - cut(x);
    }
    out.defense = cut(def.d) + w.set[10];
    // The shield percentage also covers the flat set bonus just added.
    if (const auto k = w.known(1); k && k->first->group == 6) out.defense += out.defense * w.set[22] / 100;

    const u32 rises = staff_rise(w, 0) + staff_rise(w, 1);
    out.rise = two_weapons ? rises * 55 / 100 : rises;
    const u32 b = wizardry_addition(w);
    out.wizardry_min = wizardry(w, ene / 9, b, ring, level);
    out.wizardry_max = wizardry(w, ene / 4, b, ring, level);
    // Must stay ahead of the pet step below, which raises wizardry_max.
    out.rise_amount = out.rise * out.wizardry_max / 100;

    // The pet adds three tenths, truncated, to values that are otherwise final: 105 becomes 136.
    if (const auto k = w.known(8); k && k->first->group == 13 && k->first->number == 1 && k->first->durability > 0)
        for (u32* v : {&damage.min, &damage.max, &out.wizardry_min, &out.wizardry_max}) *v += *v * 3 / 10;
    out.damage_min = damage.min;
    out.damage_max = damage.max;
    return out;
}

Sheet sheet(const hud::Stats& stats, const inventory::Inventory& inventory) {
    SheetInput in{{}, item_info::harmony(), {}};
    std::vector<std::pair<std::uint8_t, Item>> equipment;
    for (const auto& [slot, it] : inventory.items) {
        // Stopping here relies on the items coming in ascending slot order; otherwise worn items
        // after the first bag item would be lost.
        if (slot > 11) break;
        in.worn.emplace(slot, it);
        equipment.emplace_back(slot, it);
    }
    in.set_options = item_info::set_options(item_info::worn_sets(equipment));
    return sheet(stats, in);
}

}  // namespace windows
