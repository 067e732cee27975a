// Whole item tooltips: a weapon with options, a set item, a pet, wings, a jewel and a potion,
// each line checked in order with its colour and boldness; kinds without a definition; and the
// sections whose rules are easy to get wrong (wizardry, harmony, requirements, durability).
// The program's game data (data_env.cpp) gives the texts, sets and harmony rows used here.
#include "vocab/tooltip/item_lines.hpp"

#include <gtest/gtest.h>

#include "items/item_info/formulas.hpp"
#include "tooltip/texts.hpp"
#include "tooltip_fixture.hpp"

namespace {

using namespace tooltip_test;
using tooltip::TipContext;
using tooltip::TipPrice;
using Worn = std::vector<std::pair<std::uint8_t, items::Item>>;

// Passes its arguments straight to item_lines_as, with defaults for no context, nothing worn,
// set_flag off and no mana lookup. Tests that compare the whole returned list fix the order, the
// wording, the colours, the boldness and the place of every blank, so one line added or moved in
// the builder fails them.
std::vector<Line> tip(const items::Item& it, const hud::Stats& hero, const TipContext& ctx = {}, const Worn& worn = {},
                      bool set_flag = false, tooltip::SkillMana mana = {}) {
    return tooltip::item_lines_as(it, hero, ctx, worn, set_flag, mana);
}

std::string requirement(std::uint32_t id, std::uint16_t value) { return tooltip::fmt(id, value); }

// A level 3 Kris with durability 15 that switches on many option blocks at once. Option 2 shows as
// "Additional damage +8", and the two bits set in 0x21 (bits 0 and 5) show as two excellent lines.
items::Item excellent_kris() {
    items::Item k = item(0, 0, 3, 15);
    k.luck = true;
    k.skill = true;  // Kris names no skill: no skill block
    k.option = 2;
    k.excellent = 0x21;
    k.guardian = true;
    // Harmony level 2 is not above the item's level 3, so the harmony line is gold. With a harmony
    // level above the item's level it would be grey, as HarmonyLevelsAboveThirteenReadThirteen
    // shows.
    k.harmony_option = 1;
    k.harmony_level = 2;
    return k;
}

TEST(ItemTooltip, WeaponWithOptions) {
    const items::Item k = excellent_kris();
    // The needs are computed from the same item, so the two requirement lines follow the formulas.
    // The test fixes their place and colour, not their figures; white means that the default hero
    // meets both.
    const item_info::Needs n = item_info::needs(k);
    const std::vector<Line> want = {
        BLANK,
        in("Excellent Kris +3", C::Green, true),
        BLANK,
        in(": 49 ~ 50", C::Gold),  // text 40 is empty in this table; harmony adds 4 to the minimum
        white("Attack speed: 50"),
        white("Durability: [15/38]"),
        white(requirement(73, n.strength)),
        white(requirement(75, n.agility)),
        BLANK,  // the classes: every class may use it
        BLANK,  // before the additional options, as the item has special blocks
        BLANK,
        in("Extra damage +5", C::Violet, true),  // the second option's type 9 gives no line
        BLANK,
        BLANK,
        in("Min damage +4", C::Gold, true),
        BLANK,
        blue("Luck: soul success +25%"),
        blue("Luck: critical damage +5%"),
        blue("Additional damage +8"),
        blue("Excellent damage rate +10%"),
        blue("Mana after hunting"),
        BLANK,
    };
    EXPECT_EQ(tip(k, hero()), want);
}

TEST(ItemTooltip, SetItemWithThreePiecesWorn) {
    items::Item helm = item(7, 1, 0, 30);
    helm.ancient = 1;
    helm.ancient_bonus = 2;
    // The other pieces share number 1 and ancient 1 with the helm and differ only by group. They
    // get no ancient_bonus, because only the helm's own tooltip is built.
    auto piece = [](std::uint8_t g) {
        items::Item p = item(g, 1, 0, 30);
        p.ancient = 1;
        return p;
    };
    // The helm is listed here as well as being the item shown, which makes three pieces worn. With
    // three, the strength and agility options are blue and the later ones grey.
    const Worn worn = {{2, helm}, {3, piece(8)}, {4, piece(9)}};
    const std::vector<Line> want = {
        BLANK,
        in("Warrior Dragon Helm", C::GreenOnBlue, true),
        BLANK,
        BLANK,
        blue("Vitality +10"),
        BLANK,
        BLANK,
        in("Ancient set option", C::Gold),
        BLANK,
        BLANK,
        blue("Set strength +5"),
        blue("Set agility +6"),
        in("Set energy +7", C::Grey),  // code 24 before it gives no line
        in("Set vitality +8", C::Grey),
        in("Set double damage 10%", C::Grey),
        in("Set defense +11", C::Grey),
        BLANK,
        BLANK,
        BLANK,
    };
    EXPECT_EQ(tip(helm, hero(), {}, worn, true), want);
}

TEST(ItemTooltip, Pet) {
    items::Item horse = item(13, 4, 0, 255);
    horse.skill = true;
    TipContext ctx;
    ctx.pet = tooltip::PetInfo{500, 10, 200};
    // Level 300 is above the required 238, so that line stays white. The third number is the
    // agility here, which feeds the pet damage: 100 / 20 + 2 x 10 + 5 = 5 + 20 + 5 = 30.
    hud::Stats lord = hero(5, 300, 100);
    const std::vector<Line> want = {
        in("Revi Raraz", C::Blue, true),
        BLANK,
        BLANK,
        white("Exp 500/2795100"),
        white("Level : 10"),
        white("Life: 200"),
        white("Minimum Level Requirement: 238"),
        BLANK,
        white("Can be equipped by Lord"),
        blue("Earthquake (mana 7)"),
        blue("Pet damage +30"),  // agility 100 / 20 + 2 x 10 + 5
        blue("Speed +20"),
        blue("Zen +2%"),
    };
    // The lookup answers 7 for skill 62 alone and 0 for others, so "mana 7" also proves which
    // skill the builder asked about.
    EXPECT_EQ(tip(horse, lord, ctx, {}, false, [](std::uint16_t s) { return s == 62 ? 7 : 0; }), want);
}

TEST(ItemTooltip, Wings) {
    items::Item w = item(12, 3, 5, 6);
    w.excellent = 0x05;  // wing options 0 and 2
    w.luck = true;
    w.option = 1;
    // With option_type 2 the single option step reads "Life recovery 1%", while the Kris, which
    // sets no type, gets additional damage from its option.
    w.option_type = 2;
    const std::vector<Line> want = {
        BLANK,
        in("Wings of Spirits +5", C::Blue, true),
        BLANK,
        white("Damage +37%"),
        white("Absorb 35%"),
        white("Speed up"),
        white("Durability: [6/6]"),
        BLANK,
        BLANK,
        blue("Ignore defense 75%"),
        blue("Restore life 3%"),
        blue("Luck: soul success +25%"),
        blue("Luck: critical damage +5%"),
        blue("Life recovery 1%"),
        BLANK,
    };
    EXPECT_EQ(tip(w, hero()), want);
}

TEST(ItemTooltip, JewelAndPotion) {
    // The jewel's durability of 1 gives no count line, while the apple below shows its durability
    // of 3 as "Number of items: 3".
    const std::vector<Line> jewel = {BLANK, in("Jewel of Bless", C::Gold, true), BLANK, white("Bless an item up to +6"), BLANK,
                                     BLANK};
    EXPECT_EQ(tip(item(14, 13, 0, 1), hero()), jewel);
    TipContext priced;
    // A price in the context puts a green bold line and a blank ahead of the name. The jewel above
    // has no price, so its list goes from the first blank to the name.
    priced.price = TipPrice::of_amount(100000, {tooltip::Currency::Zen});
    const std::vector<Line> apple = {BLANK, in("Price: 100,000", C::Green, true), BLANK, in("Apple", C::White, true), BLANK,
                                     white("Number of items: 3"), BLANK, BLANK};
    EXPECT_EQ(tip(item(14, 0, 0, 3), hero(), priced), apple);
}

TEST(ItemTooltip, KindsWithoutADefinition) {
    // The expected name comes from name_line itself, so this checks the lines around the name and
    // not its wording.
    const std::vector<Line> bare = {BLANK, tooltip::name_line(item(14, 173)), BLANK};
    EXPECT_EQ(tip(item(14, 173), hero()), bare) << "a blank, the name line and a blank";
    EXPECT_EQ(texts(tip(item(13, 145), hero())),
              (std::vector<std::string>{"", tooltip::name_line(item(13, 145)).text, "",
                                        "A Golden Kessa may come while you hunt", "Only you and your party can hit it"}));
}

// The line after the class lines, for kinds that have one.
std::vector<Line> after_classes(const items::Item& it) {
    const auto lines = tip(it, hero());
    std::vector<Line> bold;
    // Boldness and colour are the only filter, so an item whose name is bold blue would bring its
    // name line too. Luck turns a name blue, for example, so the items passed in must not have it.
    for (const Line& l : lines)
        if (l.bold && l.color == C::Blue) bold.push_back(l);
    return bold;
}

TEST(ItemTooltip, WizardryAndCommandLines) {
    EXPECT_EQ(after_classes(item(5, 7)), (std::vector<Line>{in("Wizardry: 0", C::Blue, true)}))
        << "a staff without magic power still shows 0";
    EXPECT_TRUE(after_classes(item(0, 0)).empty()) << "a sword without magic power shows none";
    // Skull Staff (magic power 6) at level 2: v = 6, value = 2 x 2 + (3 x 2 + 6) / 2.
    EXPECT_EQ(after_classes(item(5, 0, 2)), (std::vector<Line>{in("Wizardry: 10", C::Blue, true)}));
    items::Item ex = item(5, 0, 2);
    ex.excellent = 1;  // v = 6 + 6 x 25 / 6 + 5 = 36
    // The excellent bit changes only v, and the rest is worked out as above: 2 x 2 + (3 x 2 + 36)
    // / 2 = 4 + 21 = 25.
    EXPECT_EQ(after_classes(ex), (std::vector<Line>{in("Wizardry: 25", C::Blue, true)}));
    // Battle Scepter (magic power 3) at level 1: (3 + 3) / 2 under text 1234.
    EXPECT_EQ(after_classes(item(2, 8, 1)), (std::vector<Line>{in(tooltip::fmt(1234, 3), C::Blue, true)}));
}

TEST(ItemTooltip, RequirementsShortfallAndHarmonyCut) {
    const items::Item k = item(0, 0, 0, 20);
    const item_info::Needs n = item_info::needs(k);
    // A level 1 hero with 10 strength falls short of the sword's need, which turns the requirement
    // red and adds a line with the missing amount.
    const auto weak = tip(k, hero(2, 1, 10));
    const auto at = std::find(weak.begin(), weak.end(), in(requirement(73, n.strength), C::Red));
    // This must stop the test when the line is absent, because the next check reads through the
    // iterator.
    ASSERT_NE(at, weak.end());
    EXPECT_EQ(*(at + 1), in(tooltip::fmt(74, n.strength - 10), C::Red));
    items::Item cut = k;
    cut.harmony_option = 3;  // row 2 is absent: no reduction at all
    EXPECT_NE(std::find(tip(cut, hero(2, 1, 10)).begin(), tip(cut, hero(2, 1, 10)).end(),
                        in(requirement(73, n.strength), C::Red)),
              tip(cut, hero(2, 1, 10)).end());
}

TEST(ItemTooltip, HarmonyLevelsAboveThirteenReadThirteen) {
    items::Item k = item(0, 0, 15, 20);
    k.harmony_option = 1;
    // The value is read at level 13, but the colour compares the item's level with the raw 20: 15
    // is below 20, so the line is grey. Compared with 13 it would be gold.
    k.harmony_level = 20;
    const auto lines = tip(k, hero());
    EXPECT_NE(std::find(lines.begin(), lines.end(), in("Min damage +15", C::Grey, true)), lines.end())
        << "level 13's value; grey while the item's level is below its harmony level";
    items::Item shield = item(6, 0, 0, 22);
    // The "+" belongs to the text and the value brings its own minus sign, hence "+-1%".
    shield.harmony_option = 7;  // row 26: shown with "%" and its raw value, even below 0
    const auto s = tip(shield, hero());
    EXPECT_NE(std::find(s.begin(), s.end(), in("Defense success +-1%", C::Gold, true)), s.end());
}

TEST(ItemTooltip, DurabilityAndCountLines) {
    struct Case {
        items::Item it;
        std::string want;  // empty: no such line
    };
    const Case cases[] = {
        {item(4, 15, 0, 120), "Number of items: 120"},
        {item(13, 10, 0, 4), "Charges: 4"},
        {item(13, 8, 0, 40), "Durability: [40/50]"},
        {item(14, 7, 0, 5), ""},
    };
    for (const Case& c : cases) {
        const auto lines = texts(tip(c.it, hero()));
        // Matches on the start of the line, so an unwanted line is caught whatever number it
        // carries. Only cases with an empty want use the result; the others look for the exact
        // text.
        const bool found = std::ranges::any_of(lines, [](const std::string& t) {
            return t.starts_with("Durability") || t.starts_with("Number") || t.starts_with("Charges");
        });
        if (c.want.empty()) {
            EXPECT_FALSE(found) << c.it.group << "/" << c.it.number;
        } else {
            EXPECT_NE(std::ranges::find(lines, c.want), lines.end()) << c.want;
        }
    }
}

TEST(ItemTooltip, ResistanceLinesShowOneAboveTheLevelButOnThePoisonRing) {
    struct Case {
        items::Item it;
        std::vector<std::string> want;
    };
    // Level 2 on ring 13/8 reads +3, but on 13/9 it reads +2. The exception belongs to that ring
    // and not to poison as such: 13/42 at level 1 shows +2 for all seven, poison included. Kind
    // 13/10 has no resistance line at any rate here, so its list is empty.
    const Case cases[] = {
        {item(13, 8, 2, 30), {"Ice resistance +3"}},
        {item(13, 12, 0, 30), {"Lightning resistance +1"}},
        {item(13, 27, 4, 30), {"Water resistance +5"}},
        {item(13, 9, 2, 30), {"Poison resistance +2"}},
        {item(13, 42, 1), {"Ice resistance +2", "Poison resistance +2", "Lightning resistance +2", "Fire resistance +2",
                           "Earth resistance +2", "Wind resistance +2", "Water resistance +2"}},
        {item(13, 10, 2, 4), {}},
    };
    for (const Case& c : cases) {
        // Lines are gathered in tooltip order and compared as a list, so a surplus, missing or
        // reordered resistance line fails too.
        std::vector<std::string> got;
        for (const std::string& t : texts(tip(c.it, hero())))
            if (t.find(" resistance +") != std::string::npos) got.push_back(t);
        EXPECT_EQ(got, c.want) << c.it.group << "/" << c.it.number << " +" << int(c.it.level);
    }
}

TEST(ItemTooltip, NameLineCountsSpecialBlocks) {
    items::Item w = item(12, 3);
    EXPECT_EQ(tooltip::name_line(w), in("Wings of Spirits", C::White, true));
    w.luck = true;
    EXPECT_EQ(tooltip::name_line(w), in("Wings of Spirits", C::Blue, true));
    // The wings still have luck here, so the shop's orange wins over the blue of the special
    // blocks.
    cashshop::Kinds shop{{{12, 3}}};
    EXPECT_EQ(tooltip::name_line(w, &shop).color, C::Orange);
}

}  // namespace
