// Item stat formulas: damage, defence, durability, requirements, help rows and look-ups.
#include "items/item_info/formulas.hpp"

#include <gtest/gtest.h>

#include "support/items/item.hpp"

namespace {

using support::item;

// Both tables are written out by hand, so the formulas are checked against plain figures. The
// level extra is 0 up to level 9 and then grows as a triangle: level 12 gives 1 + 2 + 3 = 6.
TEST(Formulas, StepRules) {
    const std::uint32_t extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 6, 10, 15, 21};
    const std::uint32_t steps[] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 17, 21, 26, 32, 39, 47};
    for (std::uint32_t l = 0; l < 16; ++l) {
        EXPECT_EQ(item_info::level_extra(l), extra[l]) << l;
        // With a base of 0 the result is the bare addition for the level: one point a level up to
        // 4, two a level from 5 to 9, then 3, 4, 5 and so on up to 8 for level 15.
        EXPECT_EQ(item_info::durability_steps(0, l), steps[l]) << l;
    }
    // Past level 15 the growth turns linear: 47 at level 15 plus 8 for each of two more levels is
    // 63.
    EXPECT_EQ(item_info::durability_steps(0, 17), 63u);
}

// Each case lists the inputs in the order damage() takes them and then the two bounds wanted. A
// level adds 3 points plus level_extra, so level 10 adds 30 + 1 = 31 and level 15 adds 45 + 21 =
// 66.
TEST(Formulas, Damage) {
    struct Case {
        const char* what;
        std::uint16_t min, max, item_level;
        std::uint8_t level;
        bool excellent, ancient;
        std::uint16_t fixed;
        std::uint16_t want_min, want_max;
    };
    // The rise is worked out from the minimum and added to both bounds, so the spread stays the
    // same: 6-11 becomes 36-41. An ancient item takes its computed rise even when a fixed one is
    // given, which is why the two cases with a fixed rise of 15 differ: 10 + 15 = 25 against 10 +
    // 17 = 27. A bound of 0 gains nothing from level or flags, so kinds without damage stay at 0.
    const Case cases[] = {
        {"plain kris", 6, 11, 6, 0, false, false, 0, 6, 11},
        {"level 10 adds 31", 6, 11, 6, 10, false, false, 0, 37, 42},
        {"level 15 adds 66", 6, 11, 6, 15, false, false, 0, 72, 77},
        {"excellent: both bounds rise by the minimum's rise", 6, 11, 6, 0, true, false, 0, 36, 41},
        {"excellent without item level adds nothing", 6, 11, 0, 0, true, false, 0, 6, 11},
        {"ancient without item level adds 5", 6, 11, 0, 0, false, true, 0, 11, 16},
        {"ancient", 6, 11, 6, 0, false, true, 0, 41, 46},
        {"fixed rise for excellent", 10, 20, 50, 0, true, false, 15, 25, 35},
        {"fixed rise not for ancient", 10, 20, 50, 0, true, true, 15, 27, 37},
        {"zero bound stays zero", 0, 0, 52, 15, true, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto [lo, hi] = item_info::damage(c.min, c.max, c.item_level, c.level, c.excellent, c.ancient, c.fixed);
        EXPECT_EQ(lo, c.want_min) << c.what;
        EXPECT_EQ(hi, c.want_max) << c.what;
    }
    // The arguments are group and number. A kind without a fixed rise answers 0, as 5/6 does
    // although its neighbour 5/7 has one.
    EXPECT_EQ(item_info::fixed_rise(2, 6), 15);
    EXPECT_EQ(item_info::fixed_rise(4, 6), 30);
    EXPECT_EQ(item_info::fixed_rise(5, 7), 25);
    EXPECT_EQ(item_info::fixed_rise(5, 6), 0);
}

// The flags after the level are excellent, ancient and shield. The wanted values are left as sums
// so that each addition can be seen apart from the others.
TEST(Formulas, Defense) {
    item_info::Info shield{.name = "s", .item_level = 3, .defense = 1};
    EXPECT_EQ(item_info::defense(shield, 0, false, false, true), 1);
    EXPECT_EQ(item_info::defense(shield, 9, true, false, true), 10) << "shields ignore excellent, 1 per level";
    // Integer division matters here: 60 / 33 counts as 1, so the sum is 3 + 1 + 2 = 6. The 3 is
    // the base of 1 plus one point for each of the two levels.
    EXPECT_EQ(item_info::defense(shield, 2, false, true, true), 3 + 60 / 33 + 2);

    item_info::Info helm{.name = "h", .item_level = 16, .defense = 9};
    EXPECT_EQ(item_info::defense(helm, 0, false, false, false), 9);
    // Other armour gains 3 a level plus level_extra: 9 + 30 + 1 = 40, where a shield would gain
    // 10.
    EXPECT_EQ(item_info::defense(helm, 10, false, false, false), 9 + 30 + 1);
    EXPECT_EQ(item_info::defense(helm, 0, true, false, false), 9 + 3 + 6 + 4);

    item_info::Info storm{.name = "w", .item_level = 150, .defense = 60, .wing_tier = 3};
    // A third-tier wing gains 4 a level, the level extra of 21 and a further 6, giving 147. The
    // second-tier wing below has the same base but gains 2 a level and no further 6, giving 111.
    EXPECT_EQ(item_info::defense(storm, 15, false, false, false), 60 + 60 + 21 + 6);
    item_info::Info tier2{.name = "w", .item_level = 150, .defense = 60, .wing_tier = 2};
    EXPECT_EQ(item_info::defense(tier2, 15, false, false, false), 60 + 30 + 21);
    item_info::Info none{.name = "n", .item_level = 30};
    // A base defence of 0 stays 0 whatever the level and flags, so weapons and rings gain no
    // defence by being upgraded.
    EXPECT_EQ(item_info::defense(none, 15, true, true, false), 0);
}

// The level addition is the one from durability_steps: 20 + 47 = 67. The result has to fit the
// one-byte durability of an item, hence the cap of 255.
TEST(Formulas, MaxDurability) {
    EXPECT_EQ(item_info::max_durability(20, 15, false, false), 67);
    EXPECT_EQ(item_info::max_durability(250, 15, false, false), 255);
    EXPECT_EQ(item_info::max_durability(250, 15, true, false), 255);
    EXPECT_EQ(item_info::max_durability(240, 0, false, true), 255) << "capped again after the ancient addition";
    EXPECT_EQ(item_info::max_durability(200, 0, true, false), 215);
    // Excellent adds 15 and ancient adds 20, but they don't stack: with both flags the ancient
    // addition replaces the other, so 20 becomes 40 and not 55.
    EXPECT_EQ(item_info::max_durability(20, 0, true, true), 40);
}

// A stat need is base x K x factor / 100 + 20 in integer arithmetic, where K is the item level
// raised by 3 for each level and by 25 for an excellent or ancient item. For the plain Kris that
// is 40 x 6 x 3 / 100 + 20 = 27.
TEST(Formulas, Needs) {
    using N = item_info::Needs;
    auto kris = item(0, 0);
    EXPECT_EQ(item_info::needs(kris), (N{0, 27, 27, 0, 0, 0}));
    kris.option = 3;
    // Each option step adds 4 to the strength need, so option 3 turns 27 into 39.
    EXPECT_EQ(item_info::needs(kris).strength, 39);
    auto exc = item(0, 0);
    exc.excellent = 1;  // K = 31: 40 x 31 x 3 / 100 + 20
    EXPECT_EQ(item_info::needs(exc), (N{0, 57, 57, 0, 0, 0}));
    auto ancient = item(0, 0);
    ancient.ancient = 1;
    EXPECT_EQ(item_info::needs(ancient).strength, 57);

    EXPECT_EQ(item_info::needs(item(0, 0, 10)).strength, 40 * 36 * 3 / 100 + 20);
    // K = 6 + 15 x 3 = 51, and 40 x 51 x 3 / 100 is cut to 61 before the 20 is added.
    EXPECT_EQ(item_info::needs(item(0, 0, 15)).strength, 81);
    auto ring = item(13, 10);
    EXPECT_EQ(item_info::needs(ring).level, 20);
    ring.level = 2;
    // This ring's level need moves in a step: it holds at 20 through level 2 and jumps to 50 at
    // level 3.
    EXPECT_EQ(item_info::needs(ring).level, 20);
    ring.level = 3;
    EXPECT_EQ(item_info::needs(ring).level, 50);

    EXPECT_EQ(item_info::needs(item(12, 36)).level, 400);
    EXPECT_EQ(item_info::needs(item(12, 36, 9)).level, 400);
    // The other third wings and capes: 36-40 keep their level 400, 43 and 50 need no level.
    const std::pair<std::uint16_t, std::uint16_t> third_wings[] = {
        {37, 400}, {38, 400}, {39, 400}, {40, 400}, {43, 0}, {50, 0}};
    for (auto [number, level] : third_wings) {
        // The definition row still carries 400 for all six kinds, so the 0 wanted for 43 and 50
        // must come from needs() itself and not from the table.
        EXPECT_EQ(item_info::info(12, number)->req_level, 400) << "12/" << number;
        EXPECT_EQ(item_info::needs(item(12, number, 5)).level, level) << "12/" << number;
    }
    EXPECT_EQ(item_info::needs(item(12, 0, 5)).level, 200) << "R + 4 L";
    auto wing = item(12, 36);
    wing.excellent = 0x3F;  // wing options, not excellent
    EXPECT_EQ(item_info::needs(wing).level, 400);
    auto revi = item(13, 4, 3);
    // This pet gains 2 a level on its base of 218, unlike the 4 a level of the wings above.
    EXPECT_EQ(item_info::needs(revi).level, 218 + 6);
    auto gm_exc = item(13, 8, 1);
    gm_exc.excellent = 2;  // ring of ice: 20 + 4 + 20
    EXPECT_EQ(item_info::needs(gm_exc).level, 44);

    EXPECT_EQ(item_info::needs(item(15, 0)), (N{0, 0, 0, 0, 140, 0}));
    // A scroll uses factor 4 and shows its level need next to the energy: 118 x 220 x 4 / 100 + 20
    // = 1058.
    EXPECT_EQ(item_info::needs(item(15, 28)), (N{220, 0, 0, 0, 118 * 220 * 4 / 100 + 20, 0}));
    EXPECT_EQ(item_info::needs(item(12, 11, 4)).energy, 170);
    EXPECT_EQ(item_info::needs(item(12, 11, 200)).energy, 1850);
    EXPECT_EQ(item_info::needs(item(12, 12)).level, 170);
    EXPECT_EQ(item_info::needs(item(12, 22)), (N{0, 0, 0, 0, 34 * 98 * 4 / 100 + 20, 400}));
    // Books: the item's level once, factor 3.
    EXPECT_EQ(item_info::needs(item(5, 21, 2)).energy, 135 * 54 * 3 / 100 + 20);
    auto bolt = item(4, 7);
    bolt.option = 3;
    EXPECT_EQ(item_info::needs(bolt).strength, 0) << "ammunition takes no option strength";
    EXPECT_EQ(item_info::needs(item(7, 59, 1)).vitality, 75 * 57 * 3 / 100 + 20);
    // A kind without a definition has no needs at all, so callers get zeros instead of an error.
    EXPECT_EQ(item_info::needs(item(0, 29)), N{});
}

// row() works from a definition and a level, without an item, so options and flags play no part.
// Its figures must agree with damage() and needs() for a plain item of that level.
TEST(Formulas, HelpRow) {
    auto kris = *item_info::info(0, 0);
    auto r = item_info::row(0, 0, kris, 10);
    EXPECT_EQ(r.damage_min, 37);
    EXPECT_EQ(r.damage_max, 42);
    EXPECT_EQ(r.strength, 36 * 40 * 3 / 100 + 20);
    EXPECT_EQ(r.defense, 0);

    auto scepter = *item_info::info(2, 8);
    // Magic power is halved with integer division, so 9 / 2 counts as 4. The staff below gets (6 +
    // 6) / 2 + 4 = 10 because it also takes 2 a level.
    EXPECT_EQ(item_info::row(2, 8, scepter, 2).magic_power, (3 + 6) / 2) << "scepters get no 2 per level";
    auto staff = *item_info::info(5, 0);
    EXPECT_EQ(item_info::row(5, 0, staff, 2).magic_power, (6 + 6) / 2 + 4);
    auto scroll = *item_info::info(15, 28);
    auto sr = item_info::row(15, 28, scroll, 0);
    // needs() gives level 220 for the same scroll, so the help row and the item's own needs differ
    // here on purpose.
    EXPECT_EQ(sr.req_level, 0) << "kinds that teach a skill show no level";
    EXPECT_EQ(sr.energy, 118 * 220 * 4 / 100 + 20);
    auto shield = *item_info::info(6, 0);
    auto sh = item_info::row(6, 0, shield, 3);
    EXPECT_EQ(sh.defense, 4);
    // Defence rate rises by 3 a level, 3 + 9 = 12, while defence itself rises by 1 a level.
    EXPECT_EQ(sh.defense_rate, 3 + 9);
    auto wings = *item_info::info(12, 0);
    EXPECT_EQ(item_info::row(12, 0, wings, 0).req_level, 180);
}

// The two answers are independent: 12/35 is both repairable and a skill teacher, and 12/130 is
// neither. Neighbours such as 4/7 and 4/8 pin the edges of the exceptions, and group 16 lies past
// the last group.
TEST(Formulas, RepairableAndTeaches) {
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        bool repairable, teaches;
    };
    const Case cases[] = {
        {0, 0, true, false},    {4, 7, false, false},  {4, 15, false, false}, {4, 8, true, false},
        {7, 62, false, false},  {7, 73, true, false},  {12, 7, false, true},   {12, 20, true, false},
        {12, 35, true, true},   {12, 130, false, false}, {12, 44, true, true},  {13, 4, false, false},
        {13, 30, true, false},  {13, 100, true, false}, {14, 0, false, false}, {15, 3, false, true},
        {16, 0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item_info::repairable(c.group, c.number), c.repairable) << int(c.group) << "/" << c.number;
        EXPECT_EQ(item_info::teaches_skill(c.group, c.number), c.teaches) << int(c.group) << "/" << c.number;
    }
}

// These filters stand in for the caller's choice of visible kinds: true means the kind may be
// found.
bool all_shown(std::uint8_t, std::uint16_t) { return true; }
bool scale_helm_hidden(std::uint8_t g, std::uint16_t n) { return !(g == 7 && n == 6); }
bool first_sphere_hidden(std::uint8_t g, std::uint16_t n) { return !(g == 12 && n == 100); }

// A name needs the leading slash and must match in full, without regard to case. When several
// kinds share it, the first one that passes the filter and has a kind row wins.
TEST(Formulas, ByName) {
    using K = std::pair<std::uint8_t, std::uint16_t>;
    EXPECT_FALSE(item_info::by_name("Kris", all_shown));
    EXPECT_FALSE(item_info::by_name("", all_shown));
    EXPECT_EQ(item_info::by_name("/KRIS", all_shown), (K{0, 0}));
    EXPECT_EQ(item_info::by_name("/Scale Helm", all_shown), (K{7, 6}));
    EXPECT_FALSE(item_info::by_name("/Scale Helm", scale_helm_hidden)) << "7/62 has no kind row";
    EXPECT_EQ(item_info::by_name("/seed sphere (fire)", all_shown), (K{12, 100}));
    // With 12/100 hidden the search goes on to the next kind of that name instead of failing.
    EXPECT_EQ(item_info::by_name("/Seed Sphere (Fire)", first_sphere_hidden), (K{12, 106}));
    EXPECT_FALSE(item_info::by_name("/Kri", all_shown));
    EXPECT_EQ(item_info::by_name("/kris"), (K{0, 0})) << "base-season kinds are always shown";
    // 14/12 "Heart" has a definition but no kind row.
    EXPECT_FALSE(item_info::by_name("/Heart", all_shown));
}

}  // namespace
