// The item definition table: which kinds answer, their names, given rows and per-kind flags.
#include "items/item_info/info.hpp"

#include <gtest/gtest.h>

#include "items/item_info/tables.hpp"
#include "items/kinds_table.hpp"

namespace {

// The walk covers every 12-bit number, so a kind that is added, lost or moved to another group
// changes a count. The group check names the place, and the total of 949 must match the size of
// the name table tested further down.
TEST(Info, KindsThatAnswerPerGroup) {
    // Numbers that answer per group, as the definition list gives them.
    const int expected[16] = {36, 9, 20, 12, 26, 32, 24, 66, 74, 74, 68, 74, 99, 137, 162, 36};
    int total = 0;
    for (int g = 0; g < 16; ++g) {
        int n = 0;
        for (int number = 0; number < 4096; ++number) n += item_info::info(g, number) ? 1 : 0;
        EXPECT_EQ(n, expected[g]) << "group " << g;
        total += n;
    }
    EXPECT_EQ(total, 949);
    // A group past the last one must give no answer instead of reading beyond the table. Every
    // 97th number is enough of a sample.
    for (int number = 0; number < 4096; number += 97) EXPECT_FALSE(item_info::info(16, number));
}

// The whole struct is compared, so columns not set here are also required to be 0. A value that
// slips into a neighbouring column fails the test even when the listed fields look right.
TEST(Info, KrisRowIsExact) {
    auto k = item_info::info(0, 0);
    ASSERT_TRUE(k);
    item_info::Info want;
    want.name = "Kris";
    want.damage_min = 6;
    want.damage_max = 11;
    want.strength = 40;
    want.agility = 40;
    want.item_level = 6;
    want.durability = 20;
    want.attack_speed = 50;
    want.dark_wizard = want.dark_knight = want.elf = want.magic_gladiator = want.dark_lord = want.summoner =
        want.rage_fighter = 1;
    want.ancient_stat = 1;
    EXPECT_EQ(*k, want);
}

// Gaps inside a group, numbers past its last kind and groups past 15 give the same empty answer,
// so callers must test the result before using it.
TEST(Info, GapsAndBounds) {
    EXPECT_FALSE(item_info::info(0, 29));
    EXPECT_FALSE(item_info::info(0, 41));
    EXPECT_FALSE(item_info::info(16, 0));
    EXPECT_FALSE(item_info::info(14, 27));
    // A name-only kind still answers, with every column 0.
    auto seed = item_info::info(12, 118);
    ASSERT_TRUE(seed);
    EXPECT_EQ(seed->name, "Seed Sphere (Fire)");
    EXPECT_EQ(*seed, item_info::Info{.name = "Seed Sphere (Fire)"});
}

// Names are not unique: 7/6 and 7/62 share one, as do 13/44 and 13/116. Group and number together
// identify a kind, and code that looks up by name has to choose between such twins.
TEST(Info, NamesRepeatWhereTheListRepeatsThem) {
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        std::string_view name;
    };
    const Case cases[] = {
        {7, 6, "Scale Helm"},         {7, 62, "Scale Helm"},       {13, 44, "Seal of Wealth"},
        {13, 116, "Seal of Wealth"},  {12, 100, "Seed Sphere (Fire)"}, {12, 129, "Seed Sphere (Earth)"},
        {14, 46, "Jack O'Lantern Blessings"}, {13, 14, "Loch's Feather"}, {14, 169, "RageFighter Character Card"},
        {15, 36, "Increase Block Parchment"}, {5, 40, "Book of Neil-J"}, {10, 82, "Red Wing Gloves-J"},
    };
    for (const auto& c : cases) {
        auto i = item_info::info(c.group, c.number);
        ASSERT_TRUE(i) << int(c.group) << "/" << c.number;
        EXPECT_EQ(i->name, c.name);
    }
}

// The three flags are set apart from each other, and the cases include kinds where just one of
// them is present. Wing tier does not follow from the group: 13/30 has tier 2 although the other
// winged kinds here are in group 12.
TEST(Info, FlagColumns) {
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        bool two_handed;
        int wing_tier;
        int ancient_stat;
    };
    const Case cases[] = {
        {0, 9, true, 0, 1},   {0, 19, false, 0, 0},  {0, 31, true, 0, 3},  {4, 7, false, 0, 0},
        {4, 27, true, 0, 2},  {5, 8, true, 0, 3},    {5, 21, false, 0, 0}, {12, 0, false, 1, 0},
        {12, 49, false, 2, 0}, {13, 30, false, 2, 0}, {12, 50, false, 3, 0}, {12, 135, false, 1, 0},
        {7, 59, false, 0, 2}, {8, 73, false, 0, 0}, {11, 72, false, 0, 4}, {13, 38, false, 0, 3},
    };
    for (const auto& c : cases) {
        auto i = item_info::info(c.group, c.number);
        ASSERT_TRUE(i) << int(c.group) << "/" << c.number;
        EXPECT_EQ(i->two_handed, c.two_handed) << int(c.group) << "/" << c.number;
        EXPECT_EQ(i->wing_tier, c.wing_tier) << int(c.group) << "/" << c.number;
        EXPECT_EQ(i->ancient_stat, c.ancient_stat) << int(c.group) << "/" << c.number;
    }
}

// Resistances are kept one column per element, so 13/25 has ice and no fire. 255 is a valid value,
// which means the columns must hold a full unsigned byte.
TEST(Info, Resistances) {
    auto ice = item_info::info(13, 25);
    ASSERT_TRUE(ice);
    EXPECT_EQ(ice->resist_ice, 1);
    EXPECT_EQ(ice->resist_fire, 0);
    auto gm = item_info::info(13, 42);
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->resist_ice, 255);
    EXPECT_EQ(gm->resist_water, 255);
    EXPECT_EQ(gm->durability, 255);
    auto plain = item_info::info(13, 10);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->resist_poison, 0);
}

// class_column maps a class code from 0 to 6 to its column. This kind mixes 1 and 2 between
// classes, so many swaps of columns would show, which a row of equal values could not reveal.
TEST(Info, ClassColumnsByCode) {
    auto horn = item_info::info(13, 37);
    ASSERT_TRUE(horn);
    const int want[7] = {2, 2, 2, 1, 1, 2, 1};
    for (std::uint8_t c = 0; c < 7; ++c) EXPECT_EQ(item_info::class_column(*horn, c), want[c]);
    // Code 7 is one past the last class and gives 0 instead of reading another field.
    EXPECT_EQ(item_info::class_column(*horn, 7), 0);
}

// Exact rows only for kinds that exist; every other kind takes the placeholder rule.
TEST(Info, EveryExactRowHasANamedKind) {
    EXPECT_EQ(item_info::internal::names().size(), 949u);
    // info() must find each exact row and pass its figures through. Durability and the first class
    // column are compared because the placeholder rule would usually fill them with other values,
    // so a row that was skipped would show up here.
    for (const auto& r : item_info::internal::given_stats()) {
        auto i = item_info::info(r.group, r.number);
        ASSERT_TRUE(i) << int(r.group) << "/" << r.number;
        EXPECT_EQ(i->durability, r.stats.durability) << int(r.group) << "/" << r.number;
        EXPECT_EQ(i->dark_wizard, r.stats.dark_wizard) << int(r.group) << "/" << r.number;
    }
}

// The placeholder rule at the edges of its exceptions (kinds without exact figures).
TEST(Info, PlaceholderFiguresOfKindsWithoutExactRows) {
    // The cases sit on both sides of each exception: 4/15 has durability 255 but 4/14 has 0, 11/72
    // has it but 11/73 does not, and 12/40 needs level 400 while 12/41 needs none. In group 14 the
    // class columns are 0 instead of 1.
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        std::uint8_t classes;  // every class column
        std::uint16_t durability;
        std::uint16_t req_level;
    };
    const Case cases[] = {
        {0, 1, 1, 0, 0},     {13, 10, 1, 0, 0},    {14, 1, 0, 0, 0},     {14, 169, 0, 0, 0},
        {4, 15, 1, 255, 0},  {4, 14, 1, 0, 0},     {7, 61, 1, 0, 0},     {7, 63, 1, 255, 0},
        {11, 72, 1, 255, 0}, {11, 73, 1, 0, 0},    {6, 16, 1, 0, 0},     {12, 37, 1, 0, 400},
        {12, 40, 1, 0, 400}, {12, 41, 1, 0, 0},    {12, 43, 1, 0, 400},  {12, 50, 1, 0, 400},
        {12, 49, 1, 0, 0},   {15, 36, 1, 0, 0},
    };
    for (const auto& c : cases) {
        auto i = item_info::info(c.group, c.number);
        ASSERT_TRUE(i) << int(c.group) << "/" << c.number;
        // Only the name and the columns under test are given, so all stats left out, such as
        // damage and defence, must be 0.
        item_info::Info want{.name = i->name, .req_level = c.req_level, .durability = c.durability};
        want.dark_wizard = want.dark_knight = want.elf = want.magic_gladiator = want.dark_lord = want.summoner =
            want.rage_fighter = c.classes;
        // Resistances, wing tier, ancient stat and the two-handed flag are copied from the answer
        // itself. They can be set on a kind without exact figures, so they must not decide this
        // comparison; other tests cover them.
        want.resist_ice = i->resist_ice, want.resist_poison = i->resist_poison;
        want.resist_lightning = i->resist_lightning, want.resist_fire = i->resist_fire;
        want.resist_earth = i->resist_earth, want.resist_wind = i->resist_wind, want.resist_water = i->resist_water;
        want.wing_tier = i->wing_tier, want.ancient_stat = i->ancient_stat, want.two_handed = i->two_handed;
        EXPECT_EQ(*i, want) << int(c.group) << "/" << c.number;
    }
}

}  // namespace
