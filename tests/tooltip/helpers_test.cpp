// The item tooltip's line helpers: name texts and colours, price lines of every kind,
// requirement lines with shortfalls and reductions, and class lines over five or seven classes.
#include <gtest/gtest.h>

#include "items/item_info/price.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "tooltip_fixture.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace {

using namespace tooltip_test;
using tooltip::Currency;
using tooltip::TipPrice;

// Takes the item by value, so the caller's copy keeps its own bits; the default sets a single
// option bit, which is enough for every excellent row below.
items::Item excellent(items::Item it, std::uint8_t bits = 1) {
    it.excellent = bits;
    return it;
}

TEST(NameText, ExcellentInFrontWhereItApplies) {
    struct Case {
        items::Item it;
        std::string want;
    };
    // The bit is set on all rows but the first, yet the prefix appears only for 0/0 and 14/13. The
    // divine sword, the wings, 13/37 and 14/28 keep their bare names.
    const Case cases[] = {
        {item(0, 0, 7), "Kris +7"},
        {excellent(item(0, 0, 7)), "Excellent Kris +7"},
        {excellent(item(0, 19)), "Divine Sword of Archangel"},
        {excellent(item(12, 3)), "Wings of Spirits"},
        {excellent(item(12, 0)), "Wings of Elf"},
        {excellent(item(13, 37)), "Horn of Rivida"},
        {excellent(item(14, 28)), "Lost Map"},
        {excellent(item(14, 13)), "Excellent Jewel of Bless"},  // not among the plain kinds
    };
    for (const Case& c : cases) EXPECT_EQ(tooltip::name_text(c.it), c.want);
}

// Rows that meet several conditions at once pin the order: level 7 with one special is gold, not
// blue, and an excellent item at level 9 with a special is green, not gold. Excellent bits with a
// specials count of 0 leave the name white.
TEST(NameColor, FirstRuleThatApplies) {
    // Lists kind 0/0 only, the one the last two checks use; the table's rows are called without a
    // shop list.
    const cashshop::Kinds shop{{{0, 0}}};
    items::Item ancient = item(7, 1);
    ancient.ancient = 1;
    struct Case {
        const char* what;
        items::Item it;
        std::size_t specials;
        C want;
    };
    const Case cases[] = {
        {"plain", item(0, 1), 0, C::White},
        {"specials", item(0, 1), 1, C::Blue},
        {"high level", item(0, 1, 7), 1, C::Gold},
        {"excellent with specials", excellent(item(0, 1, 9)), 1, C::Green},
        {"excellent without specials", excellent(item(0, 1)), 0, C::White},
        {"ancient", ancient, 3, C::GreenOnBlue},
        {"divine", item(0, 19), 0, C::Magenta},
        {"a few wings are always gold", item(12, 15), 0, C::Gold},
        {"wings at level 7", item(12, 3, 7), 0, C::Gold},
        {"wings with specials", excellent(item(12, 3)), 1, C::Blue},
        {"wings without", excellent(item(12, 3)), 0, C::White},
        {"jewels", item(14, 13), 0, C::Gold},
        {"13/14 is gold", item(13, 14), 0, C::Gold},
        {"13/37 is blue", item(13, 37), 0, C::Blue},
        {"13/32 is white at any level", item(13, 32, 9), 2, C::White},
    };
    for (const Case& c : cases) EXPECT_EQ(tooltip::name_color(c.it, c.specials), c.want) << c.what;
    EXPECT_EQ(tooltip::name_color(item(0, 0), 0, &shop), C::Orange) << "the cash shop's kinds come first";
    EXPECT_EQ(tooltip::name_color(item(0, 0), 0, nullptr), C::White);
}

TEST(PriceLines, EveryKindOfPrice) {
    const items::Item kris = item(0, 0, 0, 20);
    // Both expected values come from the pricing code itself, so the rows test which value is
    // chosen and how it is written, not the price formula.
    const std::int64_t buy = item_info::value(kris, item_info::VALUE_BUY);
    const std::int64_t sell = item_info::value(kris, item_info::VALUE_SELL);
    // The row capped at 10 needs a sell value above 10, otherwise the cap would not be the smaller
    // number; the test stops here if that fails.
    ASSERT_GT(sell, 10);
    auto gold = [](std::int64_t v) { return tooltip::gold(static_cast<std::uint64_t>(v)); };
    struct Case {
        const char* what;
        TipPrice price;
        Line want;
    };
    // Every row is called with blue. Amounts ignore it and take their colour from their size or
    // currency, while values, taxed prices and capped prices keep it. With 50% tax, 1,000 becomes
    // 1,000 + 500 = 1,500. The cap of 4,000,000,000 fits only an unsigned 32-bit number; read as
    // signed it would turn negative and no longer lie above the value.
    const Case cases[] = {
        {"100,000 zen", TipPrice::of_amount(100000, {Currency::Zen}), in("Price: 100,000", C::Green, true)},
        {"99,999 zen", TipPrice::of_amount(99999, {Currency::Zen}), in("Price: 99,999", C::White, true)},
        {"1,000,000 zen", TipPrice::of_amount(1000000, {Currency::Zen}), in("Price: 1,000,000", C::Gold, true)},
        {"10,000,000 zen", TipPrice::of_amount(10000000, {Currency::Zen}), in("Price: 10,000,000", C::Red, true)},
        {"jewels", TipPrice::of_amount(1, {Currency::Soul}), in("Price: 1 Jewel of Soul", C::Gold, true)},
        {"kind 9 is an amount", TipPrice{9, 20, 0}, in("Price: 20", C::White, true)},
        {"buy value, no tax", TipPrice::value_with_tax(0), in(tooltip::fmt(1620, gold(buy), gold(buy)), C::Blue)},
        {"a base price with 50%", TipPrice::price_with_tax(1000, 50), in("Price: 1,500 (1,000 before tax)", C::Blue)},
        {"sell value", TipPrice::sell_value(false, 1), in("Price: " + gold(sell), C::Blue)},
        {"a cap below the value", TipPrice::sell_value(true, 10), in("Price: 10", C::Blue)},
        {"a cap above it", TipPrice::sell_value(true, 4000000000u), in("Price: " + gold(sell), C::Blue)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooltip::price_lines(kris, c.price, C::Blue), (std::vector<Line>{c.want, BLANK})) << c.what;
    const TipPrice p = TipPrice::of_amount(5, {Currency::Zen});
    // These two kinds give no lines at all, not even the blank one, although the price is valid.
    EXPECT_TRUE(tooltip::price_lines(item(13, 20, 1), p, C::White).empty());
    EXPECT_TRUE(tooltip::price_lines(item(14, 24), p, C::White).empty());
    EXPECT_FALSE(TipPrice::flat(TipPrice::NONE, 1, 2)) << "kind -1 is no price";
    // Built directly instead of through flat, so price_lines has to turn down the negative kind
    // itself.
    EXPECT_TRUE(tooltip::price_lines(kris, TipPrice{-3, 1, 1}, C::White).empty());
}

TEST(Need, RequirementAndShortfall) {
    struct Case {
        const char* what;
        std::uint16_t required, reduction, hero;
        std::vector<Line> want;
    };
    // The hero is measured against the reduced figure: 50 - 20 = 30, which 40 meets, so the line
    // is gold with no shortfall. A reduction of 60 stops at 0; in 16 unsigned bits, 50 - 60 would
    // wrap to 65526.
    const Case cases[] = {
        {"met", 50, 0, 50, {white("Strength Requirement: 50")}},
        {"short by 10", 50, 0, 40, {in("Strength Requirement: 50", C::Red), in("(lacking 10)", C::Red)}},
        {"reduced", 50, 20, 40, {in("Strength Requirement: 30", C::Gold)}},
        {"reduced to nothing", 50, 60, 0, {in("Strength Requirement: 0", C::Gold)}},
        {"nothing required", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // A fresh list for each row, so that lines from one case cannot show up in the next.
        std::vector<Line> lines;
        tooltip::need(lines, 73, c.required, c.reduction, c.hero);
        EXPECT_EQ(lines, c.want) << c.what;
    }
}

TEST(ClassLines, FiveOrSevenClasses) {
    item_info::Info def;
    // Each number is the lowest tier that may use the item, and 0 shuts the class out, so the elf
    // gets no line.
    def.dark_wizard = 1, def.dark_knight = 2, def.elf = 0, def.magic_gladiator = 1, def.dark_lord = 1;
    def.summoner = 3, def.rage_fighter = 1;
    const std::vector<std::string> none, later{"later"}, all{"all"};
    // The knight's second tier has a name; its third would too. Position 1 is the knight.
    EXPECT_EQ(tooltip::class_lines(def, true, 1, 2, none),
              (std::vector<Line>{in("Can be equipped by Zori", C::WhiteOnRed), white("Can be equipped by Knight II"),
                                 in("Can be equipped by Gladiator", C::WhiteOnRed), in("Can be equipped by Lord", C::WhiteOnRed)}));
    // Index 1 is the knight, since the wizard's line comes first.
    EXPECT_EQ(tooltip::class_lines(def, true, 1, 1, none)[1], in("Can be equipped by Knight II", C::WhiteOnRed))
        << "tier 1 cannot use a tier-2 kind";
    EXPECT_EQ(tooltip::class_lines(def, false, 1, 3, none)[1].color, C::WhiteOnRed) << "an unknown class uses none";
    // Four lines from the first five classes, plus the summoner and the fighter, make 6.
    EXPECT_EQ(tooltip::class_lines(def, true, 5, 3, later).size(), 6u);
    EXPECT_EQ(tooltip::class_lines(def, true, 5, 3, all)[4], white("Can be equipped by Summoner III"));
    item_info::Info everyone;
    everyone.dark_wizard = everyone.dark_knight = everyone.elf = everyone.magic_gladiator = everyone.dark_lord = 1;
    everyone.summoner = 2;  // ignored without "all" or "later"
    // When all five classes qualify at tier 1 there is nothing to restrict, so no line is shown.
    // With "later", the summoner's tier 2 counts, and five lines plus hers make 6.
    EXPECT_TRUE(tooltip::class_lines(everyone, true, 0, 1, none).empty());
    EXPECT_EQ(tooltip::class_lines(everyone, true, 0, 1, later).size(), 6u);
    item_info::Info nameless;
    nameless.magic_gladiator = 2;  // position 3 has no tier-2 name
    // A class without a name for the needed tier is dropped rather than shown with an empty name.
    EXPECT_TRUE(tooltip::class_lines(nameless, true, 3, 3, none).empty());
}

TEST(Divine, FiveWeapons) {
    const std::pair<std::uint8_t, std::uint16_t> yes[] = {{0, 19}, {2, 13}, {4, 18}, {5, 10}, {5, 36}};
    // The group is cast to int because a std::uint8_t would be printed as a character.
    for (auto [g, n] : yes) EXPECT_TRUE(tooltip::divine(g, n)) << int(g) << "/" << n;
    EXPECT_FALSE(tooltip::divine(0, 18));
    // Number 19 is divine in group 0 but not in group 5, so both parts must match.
    EXPECT_FALSE(tooltip::divine(5, 19));
}

}  // namespace
