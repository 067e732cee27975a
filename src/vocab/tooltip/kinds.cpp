// Lines that particular item kinds carry in their tooltips: quest weapons, wings and capes,
// jewels, boxes, tickets, event entries, premium scrolls and the rivida mounts.
//
// [SECTION] Header block    13/19, 13/20, 13/38, 13/46-48, 14/19, 14/23-26
// [SECTION] Middle block    group 12, 13/1, 14/11, 14/13-50
// [SECTION] Option block    group 12 figures, group 13, group 14, event entry tables
// [SECTION] Arrow block     4/7 and 4/15
// [SECTION] Trailer block   13/10, 13/32-36, 13/37
#include <algorithm>

#include "engine/base/num.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/sets.hpp"
#include "tooltip/texts.hpp"
#include "vocab/tooltip/internal.hpp"
#include "vocab/tooltip/tables.hpp"

namespace tooltip::internal {
namespace {

using num::in;

Line white(std::string text) { return {std::move(text), false, LineColor::White}; }
Line coloured(std::string text, LineColor c) { return {std::move(text), false, c}; }

// Copies the translation into a string of its own, since a Line keeps its text as a string.
std::string tr(std::string_view key) { return std::string(i18n::tr(key)); }

std::string spaces(std::size_t n) { return std::string(n, ' '); }

}  // namespace

// Chooses between the two sets of level limits in both entry tables.
bool class_rule(const hud::Stats& stats) { return stats.class_ == 4 || stats.class_ == 5; }

// Pads on the left only and never cuts: 7 in width 3 gets two leading spaces, while 1234 in width
// 3 stays whole and pushes the rest of its row to the right.
std::string right(std::uint64_t v, std::size_t width) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// [SECTION] Header block

namespace {

void archangel(const KindIn& k, Lines& out) {
    // The level picks the weapon, and the cap keeps the index inside the three rows used: level 0
    // reads row 0, level 2 and everything above it read row 2.
    const auto& row = tables::ARCHANGEL[std::min<std::size_t>(k.item.level, 2)];
    constexpr LineColor BLUE = LineColor::Blue;
    out.push_back(white(fmt(730)));
    out.push_back(coloured(fmt(815), LineColor::WhiteOnRed));
    out.push_back(Line::blank());
    out.push_back(white(gt(row.name_text) + ": " + std::to_string(row.damage_min) + " ~ " + std::to_string(row.damage_max)));
    out.push_back(white(fmt(64, row.attack_speed)));
    out.push_back(white(fmt(73, row.strength)));
    out.push_back(white(fmt(75, row.agility)));
    out.push_back(Line::blank());
    out.push_back(coloured(fmt(87), BLUE));
    out.push_back(coloured(fmt(94), BLUE));
    // A row without a mana skill prints its own fixed mana figure in bold. The other rows ask
    // k.mana for the cost of their skill, which is 0 when the caller supplied no answer. Each
    // branch then adds its own pair of texts.
    if (row.mana_skill == 0) {
        out.push_back({fmt(row.mana_text, row.mana_fixed), true, BLUE});
        out.push_back(coloured(fmt(631), BLUE));
        out.push_back(coloured(fmt(632, 2), BLUE));
    } else {
        out.push_back(coloured(fmt(row.mana_text, k.mana(row.mana_skill)), BLUE));
        out.push_back(coloured(fmt(629), BLUE));
        out.push_back(coloured(fmt(630, 2), BLUE));
    }
    for (Line l : {coloured(fmt(628), BLUE), coloured(fmt(633, 7), BLUE), coloured(fmt(634), BLUE), coloured(fmt(635), BLUE)})
        out.push_back(std::move(l));
}

}  // namespace

// Appends to the caller's list and leaves the lines already there alone. Each branch handles one
// kind or range and ends the work for it; a kind that matches none adds nothing.
void header_block(const KindIn& k, Lines& out) {
    const std::uint8_t g = k.item.group;
    const std::uint16_t n = k.item.number;
    const std::uint8_t l = k.item.level;
    if (g == 13 && n == 19) return archangel(k, out);
    if (g == 13 && n == 20) {
        // The level selects what this kind is: levels 1 and 2 print 40 or 80 and three Red lines,
        // levels 0 and 3 print a single Red line, and higher levels print nothing.
        if (l == 1 || l == 2) {
            out.push_back(white(fmt(924, 40 * l)));
            for (std::uint32_t id : {731u, 732u, 733u}) out.push_back(coloured(fmt(id), LineColor::Red));
        } else if (l == 0 || l == 3) {
            out.push_back(coloured(fmt(926), LineColor::Red));
        }
        return;
    }
    if (g == 13 && n == 38) return out.push_back(coloured(fmt(926), LineColor::Red));
    if (g == 13 && in(n, 46, 48)) {
        // One name per number, in order: 13/46 takes text 39, 13/47 text 56 and 13/48 text 58.
        // Widening the range above needs a new entry here, or the index runs past the end.
        constexpr std::uint32_t NAMES[] = {39, 56, 58};
        out.push_back(coloured(fmt(2259, gt(NAMES[n - 46])), LineColor::Blue));
        out.push_back(coloured(fmt(2270), LineColor::Blue));
        out.push_back(Line::blank());
        return;
    }
    if (g == 14 && n == 19) {
        out.push_back(white(fmt(638)));
        out.push_back(white(fmt(639)));
        return;
    }
    // price_lines returns nothing for these same four kinds, so these lines follow a name with no
    // price above it.
    if (g == 14 && in(n, 23, 26)) {
        out.push_back(white(fmt(730)));
        out.push_back(coloured(fmt(731), LineColor::Red));
        out.push_back(coloured(fmt(732), LineColor::Red));
    }
}

// [SECTION] Middle block

namespace {

// The skins 12/136 to 12/143 name these global texts in order.
constexpr std::uint32_t SKIN_TEXTS[] = {3312, 3313, 3314, 2081, 3315, 3316, 3317, 3318};

void middle_wings(std::uint16_t n, std::uint8_t l, Lines& out) {
    if (in(n, 32, 34)) {
        // Indexed by n - 32, so 12/32 is Red, 12/33 Green and 12/34 Blue; the range test above
        // keeps the index within the three entries.
        constexpr LineColor COLOURS[] = {LineColor::Red, LineColor::Green, LineColor::Blue};
        out.push_back(coloured(fmt(571), COLOURS[n - 32]));
    }
    if (n == 15) out.push_back(white(fmt(574)));
    if (n == 30 || n == 31 || in(n, 136, 143)) {
        // The condition above leaves only 136 to 143 for the last case, which matches the eight
        // entries: 12/139 reads entry 3, text 2081.
        const std::uint32_t t = n == 30 ? 1806 : n == 31 ? 1807 : SKIN_TEXTS[n - 136];
        // The figure grows by 10 for each level and starts at 10: level 0 shows 10, level 3 shows
        // 40.
        out.push_back(white(fmt(1819, 10 * l + 10, gt(t))));
        out.push_back(white(fmt(1820)));
    }
}

void middle_jewel_box(std::uint8_t l, Lines& out) {  // 14/11
    if (l == 7) {
        for (std::uint32_t id : {112u, 113u, 114u}) out.push_back(white(fmt(id)));
    } else if (l == 14) {
        out.push_back(white(fmt(1652)));
        out.push_back(white(fmt(1653)));
    } else {
        out.push_back(white(fmt(571)));
    }
    out.push_back(coloured(fmt(733), LineColor::Red));
    if (l == 13) out.push_back(coloured(fmt(731), LineColor::Red));
}

// Gives the one text of a simple kind, or 0 for a kind without one; middle_block reads 0 as "add
// no line".
std::uint32_t middle_single(std::uint16_t n) {  // group 14
    switch (n) {
        case 13: return 572;
        case 14: return 573;
        case 16: return 621;
        case 17: case 18: return 637;
        case 22: return 619;
        case 31: return 1289;
        default: return 0;
    }
}

}  // namespace

// Kinds with special handling return before the middle_single lookup at the end, so a number added
// to that lookup has no effect if an earlier branch already takes it.
void middle_block(const KindIn& k, Lines& out) {
    const std::uint8_t g = k.item.group;
    const std::uint16_t n = k.item.number;
    if (g == 12) return middle_wings(n, k.item.level, out);
    if (g == 13 && n == 1) return out.push_back(white(fmt(576)));
    if (g != 14) return;
    if (n == 11) return middle_jewel_box(k.item.level, out);
    if (n == 45) return out.push_back(coloured(fmt(2011), LineColor::WhiteOnBrown));
    if (in(n, 46, 50)) {
        constexpr std::uint32_t TEXTS[] = {2229, 2230, 2231, 960, 961};
        const auto options = item_info::add_options(g, n);
        // Takes the value of the first added option. When the kind has no options the line still
        // appears, with 0 as its figure.
        const std::uint16_t v = options ? (*options)[0].second : 0;
        return out.push_back(coloured(fmt(TEXTS[n - 46], v), LineColor::WhiteOnBrown));
    }
    if (const std::uint32_t id = middle_single(n)) out.push_back(white(fmt(id)));
}

// [SECTION] Option block

namespace {

void wing_figures(std::uint16_t n, std::uint8_t l, Lines& out) {
    for (const tables::WingFigures& f : tables::WING_FIGURES) {
        // Only the first f.count entries of indexes are in use, so the search stops there;
        // searching the whole array could match an unused slot. A row that does not list n is
        // skipped.
        if (std::find(f.indexes.begin(), f.indexes.begin() + f.count, n) == f.indexes.begin() + f.count) continue;
        // Both figures rise in a straight line with the level. A row with 2 per level and a base
        // of 10, for example, gives 20 at level 5.
        out.push_back(white(fmt(577, f.a_per_level * l + f.a_base)));
        out.push_back(white(fmt(578, f.b_per_level * l + f.b_base)));
        if (f.third) out.push_back(white(fmt(579)));
        // The first row that lists the number is used, so a number should appear in one row only.
        // A number in no row adds no figures.
        return;
    }
}

void entry_table_a(const hud::Stats& stats, Lines& out) {
    // The runs of spaces place the headings over the columns built below, so the two sets of
    // widths have to change together.
    out.push_back(white(gt(57) + " " + gt(368) + spaces(4) + gt(935) + spaces(6) + gt(198) + spaces(4)));
    const bool rule = class_rule(stats);
    for (std::size_t i = 0; i < std::size(tables::ENTRY_A); ++i) {
        const tables::EntryRowA& r = tables::ENTRY_A[i];
        // The class rule swaps both ends of the range, and the same pair serves the printed text
        // and the highlight.
        const std::uint16_t low = rule ? r.rule_low : r.low, high = rule ? r.rule_high : r.high;
        // The upper limit is capped at 400 in the text only. The fee is held in thousands: 50
        // prints as " 50,000".
        const std::string text = spaces(8) + std::to_string(i + 1) + spaces(13) + right(low, 3) + "~" +
                                 right(std::min<std::uint16_t>(high, 400), 3) + spaces(5) + right(r.fee, 3) + ",000";
        // Compares with the uncapped limit, so a hero above 400 is still matched to a row whose
        // real limit is higher than the 400 it shows.
        const bool here = low <= stats.level && stats.level <= high;
        out.push_back(coloured(text, here ? LineColor::WhiteOnBrown : LineColor::White));
    }
    out.push_back(Line::blank());
    out.push_back(coloured(fmt(1157), LineColor::WhiteOnBlue));
}

// Unlike the first table, the highlighted row follows the item's level and not the hero's, because
// the ticket itself belongs to one row.
void entry_table_b(const hud::Stats& stats, std::uint8_t l, Lines& out) {
    out.push_back(white(gt(58) + " " + gt(368) + spaces(7) + gt(935) + spaces(4)));
    const auto& lows = class_rule(stats) ? tables::ENTRY_B_RULE : tables::ENTRY_B;
    for (std::size_t i = 0; i < std::size(lows); ++i) {
        const std::string text = spaces(8) + std::to_string(i + 1) + spaces(13) + right(lows[i], 3) + "~" +
                                 right(tables::ENTRY_B_HIGH, 3) + spaces(5);
        // Rows count from 1, so a level 3 item marks the third row, and a level 0 item marks none.
        out.push_back(coloured(text, i + 1 == l ? LineColor::WhiteOnBrown : LineColor::White));
    }
    out.push_back(Line::blank());
    out.push_back(coloured(fmt(1184), LineColor::WhiteOnBlue));
    // lows[0] is the entry limit of the first row under the hero's class rule; a hero below it
    // gets an extra warning that names that level.
    if (stats.level < lows[0]) {
        out.push_back(Line::blank());
        out.push_back(coloured(fmt(1123, lows[0]), LineColor::WhiteOnRed));
    }
}

void option_13(const KindIn& k, Lines& out) {
    const std::uint8_t l = k.item.level;
    auto gold = [](std::string t) { return coloured(std::move(t), LineColor::Gold); };
    switch (k.item.number) {
        case 0: out.push_back(white(fmt(578, 20))); out.push_back(white(fmt(739, 50))); break;
        case 3: out.push_back(white(fmt(577, 15))); out.push_back(white(fmt(578, 10))); break;
        case 7: out.push_back(gold(fmt(l == 0 ? 1460 : 1461))); break;
        case 11: out.push_back(gold(fmt(l == 0 ? 1416 : 1462))); break;
        case 14: out.push_back(white(fmt(l == 0 ? 748 : 1236))); break;
        case 15: {
            // Levels 0 to 3 each pick a stat text, and the l < 4 test keeps the index inside the
            // array. Every higher level uses text 1900, and level 4 alone also names a class, with
            // the text that class_text gives for position 4 at tier 1.
            constexpr std::uint32_t STATS[] = {168, 169, 167, 166};
            const std::uint32_t s = l < 4 ? STATS[l] : 1900;
            out.push_back(white(i18n::fill(i18n::tr("tooltip.adds_1_to_3_stat"), {{"stat", gt(s)}})));
            if (l == 4) out.push_back(white(fmt(61, gt(24))));
            break;
        }
        case 16: case 17: out.push_back(white(fmt(816))); break;
        case 18:
            out.push_back(white(fmt(814)));
            out.push_back(Line::blank());
            out.push_back(white(fmt(638)));
            out.push_back(white(fmt(639)));
            break;
        case 29: entry_table_a(k.stats, out); break;
        // At level 5 the two figures are 30 and 15.
        case 30: out.push_back(white(fmt(577, 2 * l + 20))); out.push_back(white(fmt(578, l + 10))); break;
        case 31: out.push_back(white(fmt(l == 0 ? 1215 : 1216))); break;
        case 38: out.push_back(white(fmt(2207))); break;
        case 44:
            // These lines are fixed text, so they read the same in every language.
            for (const char* t : {"EXP +35%", "Item drop +15%", "Zen +25%"}) out.push_back(white(t));
            break;
        case 80:
            out.push_back(gold(tr("tooltip.given_for_bringing_friends_to")));
            out.push_back(Line::blank());
            out.push_back(white(tr("tooltip.picks_up_your_zen_and")));
            out.push_back(coloured(tr("tooltip.cannot_be_traded_dropped_or"), LineColor::Red));
            break;
        case 125: out.push_back(white("Event boxes from monsters +50%")); break;
        default: break;
    }
}

void option_14(const KindIn& k, Lines& out) {
    const std::uint8_t l = k.item.level;
    const std::uint8_t d = k.item.durability;
    const std::uint16_t n = k.item.number;
    switch (n) {
        case 7: {
            // Level 0 has one set of three texts, and all other levels share the second set.
            const std::array<std::uint32_t, 3> ids = l == 0 ? std::array<std::uint32_t, 3>{1417, 1418, 1419}
                                                            : std::array<std::uint32_t, 3>{1638, 1639, 1472};
            for (std::uint32_t id : ids) out.push_back(coloured(fmt(id), LineColor::WhiteOnRed));
            break;
        }
        case 10: if (in(l, 1, 8)) out.push_back(white(fmt(157, 3))); break;
        case 21: {
            constexpr std::uint32_t IDS[] = {813, 1099, 1291};
            // The range test comes first because l - 1 is the index: level 1 reads 813 and level 3
            // reads 1291, while level 0 or 4 adds nothing.
            if (in(l, 1, 3)) out.push_back(white(fmt(IDS[l - 1])));
            break;
        }
        case 28: entry_table_b(k.stats, l, out); break;
        case 29:
            out.push_back(white(fmt(1181, d, 5)));
            // The durability counts collected pieces out of 5. At 3 the line says 2 are missing;
            // from 5 on the other text is used, so 5 - d never reaches zero or below.
            out.push_back(coloured(d <= 4 ? fmt(1183, 5 - d) : fmt(1182), LineColor::Gold));
            break;
        case 41: out.push_back(white(fmt(2208))); break;
        case 42: out.push_back(white(fmt(2209))); break;
        case 43: case 44: out.push_back(white(fmt(2210))); break;
        case 53:
            out.push_back(white(tr("tooltip.adds_10_points_to_the")));
            out.push_back(white(tr("tooltip.or_of_a_jewel_of")));
            break;
        default:
            // Six neighbouring numbers share this branch, and n - 72 is the row: 14/72 reads entry
            // 0, 14/77 entry 5.
            if (in(n, 72, 77)) {
                out.push_back(white(std::string(tables::PREMIUM_SCROLLS[n - 72])));
                out.push_back(white(tr("tooltip.one_scroll_at_a_time")));
            }
            break;
    }
}

}  // namespace

// One group handler runs for groups 12 to 14; other groups add nothing.
void option_block(const KindIn& k, Lines& out) {
    if (k.item.group == 12) wing_figures(k.item.number, k.item.level, out);
    else if (k.item.group == 13) option_13(k, out);
    else if (k.item.group == 14) option_14(k, out);
}

// [SECTION] Arrow block

void arrow_block(const KindIn& k, Lines& out) {
    const items::Item& it = k.item;
    // Levels 0 and 4 and above add no lines. For levels 1, 2 and 3 the first figure below is 3, 5
    // and 7.
    if (it.group != 4 || (it.number != 7 && it.number != 15) || !in(it.level, 1, 3)) return;
    out.push_back(coloured(fmt(577, 2 * it.level + 1), LineColor::Blue));
    out.push_back(coloured(fmt(88, 1), LineColor::Blue));
}

// [SECTION] Trailer block

namespace {

void rivida(const KindIn& k, Lines& out) {
    constexpr LineColor BLUE = LineColor::Blue, GOLD = LineColor::Gold;
    // Keeps bits 0 to 5. The tests below compare the whole value, so a mix such as 3 matches
    // neither 1, 2 nor 4 and gets just the lines common to all.
    const std::uint8_t x = k.item.excellent & 0x3F;
    const std::uint32_t h = k.stats.level;
    out.push_back(coloured(fmt(1928, k.mana(76)), BLUE));
    if (x == 1 || x == 2) {
        out.push_back(coloured(fmt(x == 1 ? 1860 : 1861, 10), BLUE));
        out.push_back(coloured(fmt(579), BLUE));
    } else if (x == 4) {
        // The figures come from the hero's level, not the item's, with fractions dropped: a level
        // 300 hero sees 150, 150, 25 and 12.
        out.push_back(coloured(fmt(1867, h / 2), BLUE));
        out.push_back(coloured(fmt(1868, h / 2), BLUE));
        out.push_back(coloured(fmt(1869, h / 12), BLUE));
        out.push_back(coloured(fmt(1870, h / 25), BLUE));
        out.push_back(Line::blank());
        out.push_back(coloured(fmt(1871), LineColor::Green));
        out.push_back(coloured(fmt(1872), LineColor::Green));
    }
    out.push_back(Line::blank());
    out.push_back(coloured(fmt(1920), GOLD));
    // Added only when none of the six bits is set.
    if (x == 0) out.push_back(coloured(fmt(1929), GOLD));
}

}  // namespace

// Handles group 13 only, and numbers not listed add nothing. 13/37 needs the hero's level and a
// mana answer, so it has its own function.
void trailer_block(const KindIn& k, Lines& out) {
    if (k.item.group != 13) return;
    switch (k.item.number) {
        case 10: out.push_back(coloured(fmt(3088), LineColor::Red)); break;
        case 32: case 33: out.push_back(coloured(fmt(1917), LineColor::Gold)); break;
        case 34: case 35: out.push_back(coloured(fmt(1918), LineColor::Gold)); break;
        case 36: out.push_back(coloured(fmt(1919), LineColor::Gold)); break;
        case 37: rivida(k, out); break;
        default: break;
    }
}

}  // namespace tooltip::internal
