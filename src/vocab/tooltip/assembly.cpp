// tooltip::item_lines_as: the frame of an item's tooltip and its standard sections (figures,
// durability, resistances, requirements, classes, additional options, harmony, bonus stat),
// and tooltip::name_line.
//
// [SECTION] Shared figures      harmony, excellent
// [SECTION] Sections            damage, defence, durability, resistances, requirements,
//                               classes, additional options
// [SECTION] The tooltip         item_lines_as, name_line
#include <algorithm>

#include "engine/base/num.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/sets.hpp"
#include "tooltip/texts.hpp"
#include "vocab/tooltip/internal.hpp"

namespace tooltip {
namespace {

using num::in;
using internal::KindIn;

// [SECTION] Shared figures

// What every section reads of the item and its kind.
struct Tip {
    // Both references are borrowed: the item and its kind's record have to outlive the Tip.
    const items::Item& item;
    const item_info::Info& def;
    // The damage, defence and magic power formulas go by this flag, while line colours and the
    // durability bonus test item.excellent itself.
    bool excellent;  // the excellent flag of the figures
    bool ancient;
    std::uint16_t harmony;  // the harmony bonus, 0 when none applies
    std::uint8_t g() const { return item.group; }
    std::uint16_t n() const { return item.number; }
    std::uint8_t level() const { return item.level; }
};

// An item without a harmony row gets 0, so the sections can add the bonus without a test of their
// own.
std::uint16_t harmony_bonus(const items::Item& item) {
    const item_info::Harmony* row = item_info::try_harmony_of(item_info::harmony(), item);
    return row ? static_cast<std::uint16_t>(item_info::harmony_amount(*row, item.harmony_level)) : 0;
}

// The harmony bonus where the option's rule for the item's group applies, else 0.
std::uint16_t harmony_if(const Tip& t, bool applies) { return applies ? t.harmony : 0; }

std::uint32_t level_extra(std::uint32_t level) { return item_info::level_extra(level); }

// [SECTION] Sections

void damage_lines(const Tip& t, Lines& out) {
    if (t.def.damage_min == 0) return;
    // Group 15 shows its plain range, with no rise for level, harmony or excellence; three of its
    // numbers show no damage at all.
    if (t.g() == 15) {
        if (t.n() == 5 || t.n() == 14 || t.n() == 15) return;
        out.push_back({gt(42) + ": " + std::to_string(t.def.damage_min) + " ~ " + std::to_string(t.def.damage_max)});
        return;
    }
    const std::uint8_t h = t.item.harmony_option;
    const bool weapon = t.g() <= 4;
    // Option 1 raises the minimum, 2 the maximum and 5 both. Group 5 is left out because its
    // option numbers mean other things, as the requirement cuts show.
    const std::uint16_t hmin = harmony_if(t, weapon && (h == 1 || h == 5));
    const std::uint16_t hmax = harmony_if(t, weapon && (h == 2 || h == 5));
    const auto [min, max] = item_info::damage(t.def.damage_min, t.def.damage_max, t.def.item_level, t.level(), t.excellent,
                                              t.ancient, item_info::fixed_rise(t.g(), t.n()));
    const auto shown_max = static_cast<std::uint16_t>(max + hmax);
    // The maximum is settled first because it caps the minimum: a range of 20 to 22 with a bonus
    // of 5 on the minimum shows 22 ~ 22, not 25 ~ 22.
    const std::uint16_t shown_min = std::min(shown_max, static_cast<std::uint16_t>(min + hmin));
    LineColor c = LineColor::White;
    // Gold for a harmony bonus takes precedence over blue for an excellent item.
    if (static_cast<std::uint16_t>(hmin + hmax) != 0) c = LineColor::Gold;
    else if (t.item.excellent != 0) c = LineColor::Blue;
    out.push_back({gt(t.def.two_handed ? 41 : 40) + ": " + std::to_string(shown_min) + " ~ " + std::to_string(shown_max),
                   false, c});
}

void defence_lines(const Tip& t, Lines& out) {
    const std::uint16_t h = harmony_if(t, t.item.harmony_option == 1 && in(t.g(), 6, 11));
    // The harmony bonus is added before the zero test, so a bonus alone is enough to bring up the
    // line.
    const std::uint32_t d = item_info::defense(t.def, t.level(), t.excellent, t.ancient, t.g() == 6) + std::uint32_t{h};
    if (d != 0) {
        LineColor c = LineColor::White;
        if (h != 0) c = LineColor::Gold;
        else if (in(t.g(), 7, 11) && t.item.excellent != 0) c = LineColor::Blue;
        out.push_back({fmt(65, d), false, c});
    }
    if (const std::uint32_t r = t.def.defense_rate; r != 0) {
        const std::uint32_t k = t.def.item_level;
        // The rise for excellent or ancient items: rate 20 at item level 50 gives 500 / 50 + 5 =
        // 15. Item level 0 would divide by zero, so it gets no rise, not even the 5. The product
        // wraps at 16 bits.
        const std::uint32_t bonus = k != 0 && (t.excellent || t.ancient) ? (r * 25 % 65536) / k + 5 : 0;
        const std::uint32_t value = 3u * t.level() + r + bonus + level_extra(t.level());
        out.push_back({fmt(67, value), false, t.item.excellent != 0 ? LineColor::Blue : LineColor::White});
    }
    if (t.def.attack_speed != 0) out.push_back({fmt(64, t.def.attack_speed)});
    if (t.def.walk_speed != 0) out.push_back({fmt(68, t.def.walk_speed)});
}

// Tests the number alone; callers check for group 12 first.
bool durable_wing(std::uint16_t n) { return in(n, 0, 6) || in(n, 36, 43) || n == 49 || n == 50; }

// Whether the kind shows its durability as "[now/full]".
bool durability_flag(const Tip& t) {
    const std::uint8_t g = t.g();
    // With no durability in the kind's record, group 12's listed numbers are the one case that
    // still shows the pair.
    if (t.def.durability == 0 && t.def.magic_durability == 0) return g == 12 && durable_wing(t.n());
    if (g <= 11 || g == 14) return true;
    if (g == 12) return durable_wing(t.n());
    if (g == 13) return t.n() != 80;
    return false;
}

std::string durability_text(const Tip& t) {
    const std::uint8_t g = t.g();
    const std::uint16_t n = t.n();
    // Group 5 keeps its full durability in the magic field.
    const std::uint16_t base = g == 5 ? t.def.magic_durability : t.def.durability;
    // Level adds to the full value up to group 12 and for group 13 up to number 50; other kinds
    // are worked out as level 0.
    const std::uint8_t level = g <= 12 || (g == 13 && n <= 50) ? t.level() : 0;
    // The kinds listed here get no excellent bonus even when the item is excellent. The ancient
    // flag is passed on regardless.
    const bool no_bonus = t.item.excellent == 0 || (g == 13 && n == 30) ||
                          (g == 12 && (in(n, 3, 6) || in(n, 36, 40) || n == 42 || n == 43 || n == 49 || n == 50)) ||
                          divine(g, n);
    return fmt(71, t.item.durability, item_info::max_durability(base, level, !no_bonus, t.ancient));
}

// The order of the tests matters: kinds without a line leave first, then come kinds with a wording
// of their own, and the general "[now/full]" form is the last resort.
std::optional<std::string> durability_line(const Tip& t) {
    const std::uint8_t g = t.g();
    const std::uint16_t n = t.n();
    const std::uint8_t d = t.item.durability;
    if ((g == 14 && n == 7) ||
        (g == 13 && (n == 7 || n == 11 || in(n, 14, 19) || n == 29 || n == 35 || n == 80 ||
                     (n == 20 && (t.level() == 1 || t.level() == 2)))))
        return std::nullopt;
    // Placed before the zero test, so this kind shows its figure even at 0.
    if (g == 13 && n == 10) return fmt(95, d);
    const bool shown = durability_flag(t);
    // A kind without the flag may still match one of the wordings below, but only while its
    // durability is above zero.
    if (!shown && d == 0) return std::nullopt;
    if (g == 4 && (n == 7 || n == 15)) return fmt(69, d);
    if (g == 13) {
        if (n == 32 || n == 33) return fmt(1181, d, 20);
        if (n == 34) return fmt(1181, d, 10);
        if (n == 37 || in(n, 0, 6)) return fmt(70, d);
        if (in(n, 46, 48)) return fmt(2260, d);
    }
    if (g == 14 && (in(n, 0, 8) || in(n, 35, 40) || in(n, 46, 50) || (n == 21 && t.level() == 3))) return fmt(69, d);
    if (shown) return durability_text(t);
    return std::nullopt;
}

void resistance_lines(const Tip& t, Lines& out) {
    // The order has to match texts 48 to 54, since the index picks the name: ice is 48, fire 51,
    // water 54.
    const std::uint8_t flags[] = {t.def.resist_ice,   t.def.resist_poison, t.def.resist_lightning, t.def.resist_fire,
                                  t.def.resist_earth, t.def.resist_wind,   t.def.resist_water};
    // The value comes from the item's level, not from the flag: level 4 shows 5, or 4 for group 13
    // number 9.
    const std::uint32_t value = t.g() == 13 && t.n() == 9 ? t.level() : t.level() + 1u;
    for (std::uint32_t i = 0; i < std::size(flags); ++i)
        if (flags[i] != 0) out.push_back({fmt(72, gt(48 + i), value)});
}

void requirement_lines(const Tip& t, const hud::Stats& hero, Lines& out) {
    const item_info::Needs needs = item_info::needs(t.item);
    const std::uint8_t g = t.g();
    const std::uint8_t h = t.item.harmony_option;
    if (!(g == 13 && (t.n() == 14 || t.n() == 80))) need(out, 76, needs.level, 0, hero.level);
    // The same cut has a different option number by group: strength is option 3 in groups 0 to 4
    // but 2 in group 5, and agility is 4 and 3.
    const std::uint16_t strength_cut = harmony_if(t, (g <= 4 && h == 3) || (g == 5 && h == 2));
    const std::uint16_t agility_cut = harmony_if(t, (g <= 4 && h == 4) || (g == 5 && h == 3));
    need(out, 73, needs.strength, strength_cut, hero.stats[hud::Stats::STRENGTH]);
    need(out, 75, needs.agility, agility_cut, hero.stats[hud::Stats::AGILITY]);
    need(out, 1930, needs.vitality, 0, hero.stats[hud::Stats::VITALITY]);
    need(out, 77, needs.energy, 0, hero.stats[hud::Stats::ENERGY]);
    need(out, 698, needs.command, 0, hero.stats[hud::Stats::COMMAND]);
}

// The excellent and ancient rises of a magic power p at own level s (`fixed`: the chaos
// staff's fixed rise, which replaces them on a non-ancient excellent item).
std::uint32_t magic_rise(const Tip& t, std::uint32_t p, std::uint32_t fixed) {
    const std::uint32_t s = t.def.item_level;
    // For p = 60 and s = 50 the quotient is 1500 / 50 = 30, so an excellent item gets 60 + 30 + 5
    // = 95. If it is ancient too, (50 + 30) / 60 + 2 = 3 more makes 98. With s = 0 the quotient is
    // 0 and the flat terms stay.
    const std::uint32_t quotient = s != 0 ? (p * 25 % 65536) / s : 0;
    const std::uint32_t ancient_term = t.ancient ? (s + 30) / 60 + 2 : 0;
    if (t.excellent) {
        if (fixed != 0 && !t.ancient) return p + fixed;
        return p + quotient + 5 + ancient_term;
    }
    return t.ancient ? p + quotient + 5 + ancient_term : p;
}

std::uint32_t wizardry(const Tip& t) {
    const std::uint32_t p = t.def.magic_power;
    if (p == 0) return 0;
    const std::uint32_t l = t.level();
    const std::uint32_t v = magic_rise(t, p, t.g() == 5 && t.n() == 7 ? 25 : 0);
    // With v = 95 at level 4 this is 8 + (107 + level_extra(4)) / 2, the half rounded down. The
    // sum wraps at 16 bits before it is halved; the doubled level stays outside both steps.
    return 2 * l + ((3 * l + v + level_extra(l)) % 65536) / 2;
}

std::uint32_t command_power(const Tip& t) {
    const std::uint32_t p = t.def.magic_power;
    if (p == 0) return 0;
    const std::uint32_t l = t.level();
    // As in wizardry(), but without the doubled level and without a fixed rise.
    return ((3 * l + magic_rise(t, p, 0) + level_extra(l)) % 65536) / 2;
}

bool skips_classes(std::uint8_t g, std::uint16_t n) {
    return (g == 12 && (n == 15 || n == 26 || in(n, 30, 34))) ||
           (g == 13 && (n == 10 || n == 19 || n == 29 || n == 37 || in(n, 39, 48)));
}

void class_section(const Tip& t, const hud::Stats& hero, const TipContext& ctx, Lines& out) {
    if (skips_classes(t.g(), t.n())) return;
    out.push_back(Line::blank());
    // hero.class_ counts from 1 and 0 means no class yet, while class_lines takes an index from 0.
    // The test keeps 0 from being lowered to -1.
    const bool known = hero.class_ >= 1;
    for (Line& l : class_lines(t.def, known, known ? hero.class_ - 1 : 0, ctx.tier)) out.push_back(std::move(l));
    auto bold_blue = [&](std::string text) {
        out.push_back(Line::blank());
        out.push_back({std::move(text), true, LineColor::Blue});
    };
    const std::uint8_t g = t.g();
    const std::uint16_t n = t.n();
    // At most one of these lines appears. Groups 10 and 11 need level 5 or more; group 0 needs
    // magic power, whereas group 5 gets its line even at 0.
    if (g == 11 && t.level() > 4) bold_blue(fmt(78));
    else if (g == 10 && t.level() > 4) bold_blue(fmt(93));
    else if ((g == 0 && t.def.magic_power != 0) || g == 5) bold_blue(fmt(g == 5 && in(n, 21, 29) ? 1691 : 79, wizardry(t)));
    else if (g == 2 && (in(n, 8, 15) || n == 17 || n == 18)) bold_blue(fmt(1234, command_power(t)));
}

// Takes just the count of the special blocks: the caller appends the blocks after this section,
// and the count decides whether a blank line opens it.
void option_section(const Tip& t, std::size_t specials, Lines& out) {
    if (specials != 0) out.push_back(Line::blank());
    if (t.item.guardian) {
        out.push_back(Line::blank());
        // Types 1 to 8 pick texts 2184 to 2191 and others are passed over. The blank lines around
        // them come for every guardian item, even one with no options listed.
        if (const auto options = item_info::add_options(t.g(), t.n()))
            for (const auto& [type, value] : *options)
                if (in(type, 1, 8)) out.push_back({fmt(2183u + type, value), true, LineColor::Violet});
        out.push_back(Line::blank());
    }
    const auto& rows = item_info::harmony();
    const auto r = item_info::harmony_row(t.item);
    // The row number comes from the item, so it is checked against the table's size, and the entry
    // itself may be empty.
    if (r && t.g() <= 11 && *r < rows.size() && rows[*r]) {
        const item_info::Harmony& row = *rows[*r];
        // Levels past 13 read entry 13, which keeps the index inside the row.
        const std::int32_t value = row.values[std::min<std::size_t>(t.item.harmony_level, 13)];
        const bool percent = in(t.g(), 6, 11) && t.item.harmony_option == 7;
        out.push_back(Line::blank());
        // Grey marks an item whose own level is below its harmony level, such as level 9 with
        // harmony level 11.
        out.push_back({row.name + " +" + std::to_string(value) + (percent ? "%" : ""), true,
                       t.level() < t.item.harmony_level ? LineColor::Grey : LineColor::Gold});
        out.push_back(Line::blank());
    }
    const std::uint8_t stat = t.def.ancient_stat;
    if (in(stat, 1, 4) && t.item.ancient_bonus != 0) {
        // Indexed by stat - 1, so the range test above has to come first. The last two are not in
        // numeric order: stat 3 takes text 988 and stat 4 takes 987.
        constexpr std::uint32_t TEXTS[] = {985, 986, 988, 987};
        out.push_back({fmt(TEXTS[stat - 1], 5 * t.item.ancient_bonus), false, LineColor::Blue});
        const std::uint16_t n = t.n();
        if (t.g() == 13 && (n == 8 || n == 9 || n == 12 || n == 13 || in(n, 21, 27)))
            out.push_back({fmt(1165), false, LineColor::Blue});
    }
}

std::size_t special_count(const items::Item& item) {
    // An unknown kind counts as having no specials, so name_line() works for it too.
    const auto def = item_info::info(item.group, item.number);
    return def ? specials(item, def->skill).size() : 0;
}

}  // namespace

// [SECTION] The tooltip

Line name_line(const items::Item& item, const cashshop::Kinds* shop) {
    return {name_text(item), true, name_color(item, special_count(item), shop)};
}

Lines item_lines_as(const items::Item& item, const hud::Stats& stats, const TipContext& ctx, Worn worn, bool set_flag,
                    SkillMana skill_mana) {
    // Pets leave before the kind is looked up; none of the sections below apply to them.
    if (item.group == 13 && (item.number == 4 || item.number == 5)) return pet_lines(item, stats, ctx, skill_mana);
    const auto def = item_info::info(item.group, item.number);
    // An unknown kind still gets its name and the lines of its own, since the sections below all
    // read the kind's record.
    if (!def) {
        Lines out{Line::blank(), name_line(item, ctx.shop), Line::blank()};
        for (Line& l : own_lines(item.group, item.number)) out.push_back(std::move(l));
        return out;
    }
    // `t` refers into `def`, which has to stay alive and unchanged until the last section is done.
    const Tip t{item, *def, excellent_flag(item), item.ancient != 0, harmony_bonus(item)};
    const KindIn kind{item, stats, skill_mana};
    // Built early though printed near the end: the count already decides the name's colour and the
    // blank line in option_section().
    const std::vector<Block> blocks = specials(item, def->skill, skill_mana);
    const LineColor colour = name_color(item, blocks.size(), ctx.shop);
    Lines out{Line::blank()};
    // The price goes above the name and shares its colour, which is why the colour is worked out
    // first.
    if (ctx.price)
        for (Line& l : price_lines(item, *ctx.price, colour)) out.push_back(std::move(l));
    out.push_back({name_text(item), true, colour});
    out.push_back(Line::blank());
    internal::header_block(kind, out);
    damage_lines(t, out);
    defence_lines(t, out);
    internal::middle_block(kind, out);
    internal::option_block(kind, out);
    if (auto d = durability_line(t)) out.push_back({std::move(*d)});
    internal::arrow_block(kind, out);
    resistance_lines(t, out);
    requirement_lines(t, stats, out);
    class_section(t, stats, ctx, out);
    option_section(t, blocks.size(), out);
    for (const Block& b : blocks) out.insert(out.end(), b.begin(), b.end());
    out.push_back(Line::blank());
    internal::trailer_block(kind, out);
    for (Line& l : set_lines(item, worn, set_flag)) out.push_back(std::move(l));
    return out;
}

}  // namespace tooltip
