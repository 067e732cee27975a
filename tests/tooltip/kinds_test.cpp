// Lines particular kinds carry: the quest weapon's figures, the event entry tables, premium
// scrolls, the wing figures, boxes, tickets and the rivida mount, checked in whole tooltips.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/digest/digest.hpp"
#include "tooltip/texts.hpp"
#include "tooltip_fixture.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/tooltip/tables.hpp"

namespace {

using namespace tooltip_test;
using tooltip::fmt;
using tooltip::gt;
namespace tables = tooltip::tables;

// Builds a tooltip without context, worn items or set flag; the lines can vary only with the item,
// the hero and the mana lookup.
std::vector<Line> tip(const items::Item& it, const hud::Stats& h = hero(), tooltip::SkillMana mana = {}) {
    return tooltip::item_lines_as(it, h, {}, {}, false, mana);
}

// Compares text, colour and boldness together but not position, so it suits lines whose neighbours
// do not matter to the test.
bool has(const std::vector<Line>& lines, const Line& l) { return std::ranges::find(lines, l) != lines.end(); }

// The lines from `first` on, `n` of them.
std::vector<Line> from(const std::vector<Line>& lines, const Line& first, std::size_t n) {
    // Gives an empty list when the first line is absent and fewer than n lines when the tooltip
    // ends early. The first line itself is at index 0.
    auto at = std::ranges::find(lines, first);
    if (at == lines.end()) return {};
    return std::vector<Line>(at, at + std::min<std::ptrdiff_t>(n, lines.end() - at));
}

std::string range(std::uint16_t lo, std::uint16_t hi) { return std::to_string(lo) + " ~ " + std::to_string(hi); }

// Writes a figure as a formula in the level L: 1 and 10 give "L + 10", 2 and 12 give "2 x L + 12".
std::string per_level(std::uint16_t p, std::uint16_t base) {
    return (p == 1 ? std::string("L") : std::to_string(p) + " x L") + " + " + std::to_string(base);
}

// Each table is fed to a digest cell by cell. The wording built here, such as "none" or " ~ ", is
// part of what is digested, so changing a helper's format changes the result even when the table
// stays the same.
TEST(KindTables, RowsAsWritten) {
    support::TableDigest angel;
    // A row with mana_skill 0 is written as "none" and carries its fixed mana value; a row with a
    // skill gives only the text number.
    for (const auto& r : tables::ARCHANGEL)
        angel.row(r.name_text, range(r.damage_min, r.damage_max), r.attack_speed, r.strength, r.agility,
                  r.mana_skill ? std::to_string(r.mana_skill) : std::string("none"),
                  r.mana_skill ? std::to_string(r.mana_text)
                               : std::to_string(r.mana_text) + " with the fixed value " + std::to_string(r.mana_fixed));
    EXPECT_TRUE(angel.check("b555b88e0c21c0e5"));

    support::TableDigest a;
    for (std::size_t i = 0; i < std::size(tables::ENTRY_A); ++i) {
        const auto& r = tables::ENTRY_A[i];
        // Rows are numbered from 1, as the tooltip prints them. Each has two level ranges; the
        // second applies to classes under the class rule.
        a.row(i + 1, range(r.low, r.high), range(r.rule_low, r.rule_high), r.fee);
    }
    EXPECT_TRUE(a.check("c88f6329d0efee4f"));

    support::TableDigest b;
    b.row(tables::ENTRY_B, tables::ENTRY_B_RULE, tables::ENTRY_B_HIGH);
    EXPECT_TRUE(b.check("3b96a7c7071ca189"));

    support::TableDigest premium;
    // The position in the table stands for the item number: entry 0 is 14/72 and entry 2 is 14/74.
    // Inserting a row would shift every scroll after it.
    for (std::size_t i = 0; i < std::size(tables::PREMIUM_SCROLLS); ++i)
        premium.row("14/" + std::to_string(72 + i), tables::PREMIUM_SCROLLS[i]);
    EXPECT_TRUE(premium.check("62da4d93850e2b1e"));

    support::TableDigest wings;
    for (const auto& f : tables::WING_FIGURES) {
        std::string kinds;
        // Only the first count entries of indexes are read, and the comma goes before each entry
        // but the first.
        for (std::size_t i = 0; i < f.count; ++i) kinds += (i ? ", " : "") + std::to_string(f.indexes[i]);
        wings.row(kinds, per_level(f.a_per_level, f.a_base),
                  per_level(f.b_per_level, f.b_base) + (f.third ? "" : ", and no third line"));
    }
    EXPECT_TRUE(wings.check("9f69600578d6ab68"));
}

TEST(Archangel, LevelsAboveTwoUseTheLastRow) {
    // Level 5 has no row of its own and reads the same one as level 2. The lookup answers only for
    // skill 24, so the 33 checked below shows which skill that row names.
    const auto lines = tip(item(13, 19, 5), hero(), [](std::uint16_t s) { return s == 24 ? 33 : 0; });
    EXPECT_EQ(from(lines, white(fmt(730)), 4),
              (std::vector<Line>{white(fmt(730)), in(fmt(815), C::WhiteOnRed), BLANK, white(gt(41) + ": 120 ~ 140")}));
    EXPECT_TRUE(has(lines, white(fmt(73, 140))));
    EXPECT_TRUE(has(lines, blue(fmt(86, 33)))) << "the mana of skill 24";
    EXPECT_TRUE(has(lines, blue(fmt(630, 2))));
    const auto first = tip(item(13, 19, 0));
    EXPECT_TRUE(has(first, in(fmt(79, 53), C::Blue, true)));
    EXPECT_TRUE(has(tip(item(13, 19, 1)), blue(fmt(84, 0)))) << "callers without a skill book show 0";
}

TEST(EntryTables, RowsAndHighlights) {
    // Level 999 lies beyond the printed 300~400 of row 6, yet that row is highlighted: the last
    // row also takes levels above its printed end.
    const auto a = tip(item(13, 29), hero(2, 999));
    const Line head = white(gt(57) + " " + gt(368) + "    " + gt(935) + "      " + gt(198) + "    ");
    const auto rows = from(a, head, 9);
    // The header is at index 0, so rows[n] is the row numbered n. The size is asserted first
    // because the list can come back short, and indexing would then run past its end.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1], white("        1              15~ 49      25,000"));
    EXPECT_EQ(rows[6], in("        6             300~400     650,000", C::WhiteOnBrown)) << "level 999 is in row 6";
    EXPECT_EQ(rows[8], in(fmt(1157), C::WhiteOnBlue));
    // Class 4 falls under the class rule, so row 1 reads 15~29 instead of 15~49. Level 20 is
    // inside it and highlights it.
    const auto rule = from(tip(item(13, 29), hero(4, 20)), head, 2);
    EXPECT_EQ(rule[1], in("        1              15~ 29      25,000", C::WhiteOnBrown)) << "the class rule's levels";

    const Line head_b = white(gt(58) + " " + gt(368) + "       " + gt(935) + "    ");
    // In this table the highlight follows the item's level 3 and not the hero, whose level 10 only
    // brings the warning at the end.
    const auto b = from(tip(item(14, 28, 3), hero(2, 10)), head_b, 12);
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(b[3], in("        3             181~400     ", C::WhiteOnBrown)) << "the item's level picks the row";
    EXPECT_EQ(b[1].color, C::White);
    EXPECT_EQ(b[10], BLANK);
    EXPECT_EQ(b[11], in(fmt(1123, 40), C::WhiteOnRed)) << "a hero below the first row's level";
    // Item level 0 matches no row, so nothing is highlighted even for a level 400 hero.
    const auto none = from(tip(item(14, 28, 0), hero(5, 400)), head_b, 10);
    EXPECT_TRUE(std::ranges::none_of(none, [](const Line& l) { return l.color == C::WhiteOnBrown; }));
    EXPECT_EQ(none[1].text, "        1              20~400     ") << "class 5 keeps the rule's list";
}

TEST(OptionBlock, SingleKinds) {
    struct Case {
        items::Item it;
        std::vector<Line> want;  // lines that must be there
        std::vector<Line> absent;
    };
    // Several kinds change with level or count. Kind 14/10 has its line at level 4 but not at 0 or
    // 9. Kind 14/29 counts towards 5: with 3 it shows 3 of 5 and 2 left (5 - 3), and with 5 it
    // shows text 1182 instead. Kind 12/49 has the damage and absorb lines without "Speed up".
    const Case cases[] = {
        {item(14, 10, 0), {}, {white(fmt(157, 3))}},
        {item(14, 10, 9), {}, {white(fmt(157, 3))}},
        {item(14, 10, 4), {white(fmt(157, 3))}, {}},
        {item(13, 15, 4), {white("Adds 1 to 3 " + gt(1900) + " points."), white(fmt(61, gt(24)))}, {}},
        {item(13, 15, 1), {white("Adds 1 to 3 Vit points.")}, {white(fmt(61, gt(24)))}},
        {item(14, 29, 0, 3), {white(fmt(1181, 3, 5)), in(fmt(1183, 2), C::Gold)}, {}},
        {item(14, 29, 0, 5), {in(fmt(1182), C::Gold)}, {}},
        {item(14, 74), {white(std::string(tables::PREMIUM_SCROLLS[2])), white("One scroll at a time: it replaces the one on you")}, {}},
        {item(13, 80), {in("Given for bringing friends to Kessa Zuvivaz.", C::Gold), in("Cannot be traded, dropped or sold.", C::Red)}, {}},
        {item(14, 46), {in(fmt(2229, 30), C::WhiteOnBrown)}, {}},
        {item(12, 49, 2), {white("Damage +24%"), white("Absorb 14%")}, {white("Speed up")}},
        {item(4, 15, 2, 100), {blue(fmt(577, 5)), blue(fmt(88, 1))}, {}},
        {item(4, 15, 4, 100), {}, {blue(fmt(88, 1))}},
    };
    for (const Case& c : cases) {
        const auto lines = tip(c.it);
        for (const Line& l : c.want) EXPECT_TRUE(has(lines, l)) << int(c.it.group) << "/" << c.it.number << ": " << l.text;
        // Rules out this exact line only; the same text with another number or colour would still
        // pass.
        for (const Line& l : c.absent) EXPECT_FALSE(has(lines, l)) << int(c.it.group) << "/" << c.it.number << ": " << l.text;
    }
}

TEST(Rivida, MountBonusesByVariant) {
    // The mount's variant is carried in the excellent field, so here the value is a plain number
    // and not a set of option bits.
    auto rivida = [](std::uint8_t x) {
        items::Item r = item(13, 37, 0, 255);
        r.excellent = x;
        return r;
    };
    const auto three = tip(rivida(3), hero(2, 100));
    const auto mana = std::ranges::find(three, blue(fmt(1928, 0)));
    ASSERT_NE(mana, three.end());
    // Compares everything from the mana line to the end, which proves that no further bonus line
    // follows it.
    EXPECT_EQ(std::vector<Line>(mana, three.end()), (std::vector<Line>{blue(fmt(1928, 0)), BLANK, in(fmt(1920), C::Gold)}))
        << "variant 3: the mana line and the 1920 line only";
    const auto zero = tip(rivida(0));
    EXPECT_EQ(zero.back(), in(fmt(1929), C::Gold));
    const auto four = tip(rivida(4), hero(2, 100));
    EXPECT_TRUE(has(four, blue(fmt(1867, 50))));
    EXPECT_TRUE(has(four, blue(fmt(1870, 4))));
    EXPECT_TRUE(has(four, in(fmt(1872), C::Green)));
    EXPECT_TRUE(has(tip(rivida(1)), blue(fmt(1860, 10))));
}

}  // namespace
