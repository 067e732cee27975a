// The matcher: stacks, recipes tried in order, every item used, the rate expression, the luck
// charm, costs, the closest recipe's statuses, the bag room a result needs, and the window's
// lines and their places.
#include <gtest/gtest.h>

#include "chaos/chaos.hpp"
#include "chaos/systems.hpp"
#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "tests/chaos/fixture.hpp"

namespace {

// Builds recipes and boxes of items by hand and checks what chaos makes of them: how items gather
// into stacks, which recipe a box matches, what rate, cost and bag room follow, and which text the
// window shows. Matching goes through chaos::check, whose Verdict names the matched recipe or,
// when a recipe comes close, carries one status for each of its sources; chaos::bars then turns a
// Verdict into placed lines. The environment is registered during static initialisation because
// gtest must have it before the tests run, and gtest owns and deletes it.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new chaos_test::Data);

using chaos::Color;
using chaos::Recipe;
using chaos::Source;
using items::Item;
using support::item;
using Tokens = std::vector<std::pair<std::int32_t, float>>;

// A source of one kind, any level, option and durability.
Source of(std::int32_t group, std::int32_t index, std::int32_t fewest, std::int32_t most) {
    // An item code is group * 512 + index, so 14/13 becomes 7181, and using it for both ends of
    // the code range admits exactly that item. The pairs of 0 and 255 leave level, option and
    // durability open, and the last 0 asks for no flags.
    const std::int32_t c = group * 512 + index;
    return {c, c, 0, 255, 0, 255, 0, 255, fewest, most, 0};
}
// The single token is the constant 40, so a match has a rate of 40 unless a test replaces the
// tokens or a charm adds to it.
Recipe recipe(std::vector<Source> sources, std::uint8_t kind = 1, std::uint8_t group = 0) {
    Recipe r;
    r.sources = std::move(sources);
    r.kind = kind;
    r.group = group;
    r.tokens = {{0, 40.0f}};
    r.max_rate = 100;
    return r;
}
std::vector<Item> times(const Item& it, std::size_t n) { return std::vector<Item>(n, it); }

TEST(Stacks, EqualItemsStackAndCountedKindsCountTheirDurability) {
    const Item bless = item(14, 13, 0, 1);
    auto st = chaos::stacks(times(bless, 10));
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].count, 10);
    // Ten jewels at 100,000 each: the value is the sum over the stack, not the price of one item.
    EXPECT_EQ(st[0].value, 1'000'000);
    std::vector<Item> mixed = times(bless, 9);
    // Level is part of what makes items equal, so one jewel of level 1 beside nine of level 0
    // makes a second stack.
    mixed.push_back(item(14, 13, 1, 1));
    EXPECT_EQ(chaos::stacks(mixed).size(), 2u);

    // Potions of kind 14/3 count as their durability and stack whatever it is.
    st = chaos::stacks(std::vector{item(14, 3, 0, 15), item(14, 3, 0, 5)});
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].count, 20);

    Item shield = item(6, 1), blade = item(0, 5), wings = item(12, 3);
    // The same stored option 2 gives different points by item: 5 a step for the shield, which
    // makes 10, and 4 a step for the blade, which makes 8.
    shield.option = blade.option = 2;
    blade.excellent = wings.excellent = 0x41;
    st = chaos::stacks(std::vector{shield, blade, wings});
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(std::tuple(st[0].option, st[1].option), std::tuple(10, 8));
    EXPECT_EQ(std::tuple(st[1].flags, st[2].flags), std::tuple(1, 0));  // wings are never excellent
}

TEST(Matching, EveryItemIsUsedAndTheFirstCompleteRecipeWins) {
    // Two jewels fit the ranges of all three recipes, so the order of the list decides. The third
    // recipe belongs to group 1 and is no candidate when group 0 is checked.
    const std::vector<Recipe> list{recipe({of(14, 13, 2, 3)}), recipe({of(14, 13, 1, 3)}), recipe({of(14, 13, 1, 2)}, 1, 1)};
    struct Case {
        const char* what;
        std::vector<Item> box;
        bool matched;
        std::size_t recipe;
    };
    // In the last box the 14/13 jewel alone would complete the second recipe; the 14/14 item
    // beside it is left over and prevents the match.
    const Case cases[] = {
        {"two jewels: the first recipe", times(item(14, 13, 0, 1), 2), true, 0},
        {"one jewel: only the second takes it", times(item(14, 13, 0, 1), 1), true, 1},
        {"four jewels: too many for any", times(item(14, 13, 0, 1), 4), false, 0},
        {"an item no source takes", {item(14, 13, 0, 1), item(14, 14, 0, 1)}, false, 0},
    };
    for (const Case& c : cases) {
        const chaos::Verdict v = chaos::check(list, 0, c.box);
        EXPECT_EQ(v.matched, c.matched) << c.what;
        if (c.matched) { EXPECT_EQ(v.recipe, c.recipe) << c.what; }
    }
    // A source of one to two cannot take a stack of three; the stack is left over, so the
    // recipe is no closest candidate either.
    const std::vector<Recipe> pair{recipe({of(14, 13, 1, 2)})};
    const chaos::Verdict v = chaos::check(pair, 0, times(item(14, 13, 0, 1), 3));
    EXPECT_FALSE(v.matched);
    EXPECT_FALSE(v.has_statuses);
}

TEST(Matching, AnEmptyBoxMatchesTheFirstRecipeThatNeedsNothing) {
    // The second and third recipes both hold with nothing in the box, one through a minimum of 0
    // and the other by having no sources. The earlier one wins, hence index 1.
    const std::vector<Recipe> list{recipe({of(14, 13, 1, 1)}), recipe({of(14, 13, 0, 5)}), recipe({})};
    const chaos::Verdict v = chaos::check(list, 0, {});
    EXPECT_TRUE(v.matched);
    EXPECT_EQ(v.recipe, 1u);
    // With one candidate of the group, an empty box still shows its lines.
    const std::vector<Recipe> one{recipe({of(14, 13, 1, 1), of(14, 14, 0, 2)})};
    const chaos::Verdict e = chaos::check(one, 0, {});
    EXPECT_FALSE(e.matched);
    ASSERT_TRUE(e.has_statuses);
    // Status 0 marks a source that needs an item and has none; 1 here marks one whose minimum of 0
    // is met but which could take more.
    EXPECT_EQ(e.statuses, (std::vector<chaos::Status>{0, 1}));
}

TEST(Matching, TheClosestRecipeTellsHowFullEachLineIs) {
    // The second recipe has no source for the 13/4 item, which would be left over, so only the
    // first can be the closest.
    const std::vector<Recipe> list{recipe({of(13, 4, 1, 1), of(14, 13, 2, 3), of(14, 14, 0, 2)}), recipe({of(14, 13, 1, 1)})};
    const chaos::Verdict v = chaos::check(list, 0, std::vector{item(13, 4), item(14, 13, 0, 1)});
    EXPECT_FALSE(v.matched);
    ASSERT_TRUE(v.has_statuses);
    EXPECT_EQ(v.closest, 0u);
    // 2 marks a full line, one 13/4 of exactly one. The jewel line has one of the two it needs and
    // the last line none of an optional two, yet both read 1, so a 1 does not prove that the
    // minimum is met.
    EXPECT_EQ(v.statuses, (std::vector<chaos::Status>{2, 1, 1}));
}

TEST(Rate, TheExpressionIsEvaluatedWithPrecedence) {
    chaos::Vars vars;
    vars.v[1] = 130'000;  // total value
    struct Case {
        const char* what;
        Tokens tokens;
        bool lucky;
        float want;
    };
    // Token 0 is a constant, 1 to 4 are + - * /, 5 and 6 the brackets, 7 truncation, 33 the total
    // value and 64 a bonus of 25 when lucky. The third case is thus 130,000 / 20,000 = 6.5, cut to
    // 6. In the sixth, the * directly after the - finds no factor and starts from 0, so it reads 9
    // - 0 * 5 = 9.
    const Case cases[] = {
        {"base and luck", {{0, 50}, {1, 0}, {64, 0}}, true, 75},
        {"base without luck", {{0, 50}, {1, 0}, {64, 0}}, false, 50},
        {"truncated share of the value", {{7, 0}, {5, 0}, {33, 0}, {4, 0}, {0, 20000}, {6, 0}}, false, 6},
        {"* before +", {{0, 2}, {1, 0}, {0, 3}, {3, 0}, {0, 4}}, false, 14},
        {"brackets first", {{5, 0}, {0, 2}, {1, 0}, {0, 3}, {6, 0}, {3, 0}, {0, 4}}, false, 20},
        {"- then *: a product from 0", {{0, 9}, {2, 0}, {3, 0}, {0, 5}}, false, 9},
        {"a factor after a factor replaces it", {{0, 2}, {0, 7}}, false, 7},
        {"unknown operations count 0", {{0, 3}, {1, 0}, {99, 0}}, false, 3},
        {"ends after *", {{0, 2}, {3, 0}}, false, 0},
        {"ends inside a bracket", {{5, 0}, {0, 4}}, false, 4},
        {"truncation with nothing after it", {{7, 0}}, false, 0},
        {"stray closing bracket ends it", {{0, 4}, {6, 0}, {1, 0}, {0, 5}}, false, 4},
    };
    for (const Case& c : cases) {
        vars.lucky = c.lucky;
        EXPECT_FLOAT_EQ(chaos::evaluate(c.tokens, vars), c.want) << c.what;
    }
}

TEST(Rate, CapsBonusesAndCosts) {
    Recipe cape = recipe({of(12, 3, 1, 1), of(12, 15, 1, 1)}, 22);
    cape.tokens = {{0, 45}, {1, 0}, {64, 0}};
    // A lucky cape has 45 + 25 = 70, and the charm's 10 would make 80, so the maximum of 75 must
    // be applied after the charm.
    cape.max_rate = 75;
    Recipe fusion = recipe({of(14, 13, 1, 1)}, 2);
    // With the letter B the cost is the rate times zen, 40 * 10,000 = 400,000. The wild recipe
    // keeps the default letter and costs its plain 7.
    fusion.zen_letter = 'B';
    fusion.zen = 10'000;
    Recipe wild = recipe({of(14, 14, 1, 1)}, 5);
    wild.tokens = {{0, 1}, {4, 0}, {0, 0}};  // 1 / 0
    // The quotient 1 / 0 is infinite in floating point, and even a maximum of 500 lets no more
    // than 100 through.
    wild.max_rate = 500;
    wild.zen = 7;
    const std::vector<Recipe> list{cape, fusion, wild};
    Item lucky = item(12, 3);
    lucky.luck = true;
    const Item charm = item(14, 53), chaos_jewel = item(12, 15);
    struct Case {
        const char* what;
        std::vector<Item> box;
        bool matched;
        std::int32_t rate, cost;
    };
    const Case cases[] = {
        {"cape", {item(12, 3), chaos_jewel}, true, 45, 0},
        {"cape with the charm: 10 more", {item(12, 3), chaos_jewel, charm}, true, 55, 0},
        {"lucky cape with the charm: the maximum", {lucky, chaos_jewel, charm}, true, 75, 0},
        {"rate times zen", {item(14, 13, 0, 1)}, true, 40, 400'000},
        {"the charm is an extra item for kind 2", {item(14, 13, 0, 1), charm}, false, 0, 0},
        {"a division by zero saturates, capped at 100", {item(14, 14, 0, 1)}, true, 100, 7},
    };
    for (const Case& c : cases) {
        const chaos::Verdict v = chaos::check(list, 0, c.box);
        EXPECT_EQ(v.matched, c.matched) << c.what;
        // A box that matches nothing must report rate 0 and cost 0, not the figures of the recipe
        // it nearly fits.
        EXPECT_EQ(std::tuple(v.rate, v.cost), std::tuple(c.rate, c.cost)) << c.what;
    }
}

TEST(Room, TheResultOrTheLargestBoxItemNeedsRoom) {
    // Kind 22 reserves room for the box items too: a 1 x 1 result beside a 2 x 4 sword needs 2 x
    // 4. Kind 1 looks at the result alone, so the same box leaves its 2 x 2 unchanged.
    Recipe wide = recipe({}, 22);
    wide.width = wide.height = 1;
    Recipe none = recipe({}, 22);
    // A width of 0 means no room at all; neither the height of 3 nor the sword in the box counts
    // then.
    none.width = 0, none.height = 3;
    Recipe plain = recipe({}, 1);
    plain.width = 2, plain.height = 2;
    const std::vector<Item> box{item(0, 10), item(14, 13)};  // a 2 x 4 sword, a jewel
    EXPECT_EQ(chaos::room_needed(wide, box), std::pair(2, 4));
    EXPECT_EQ(chaos::room_needed(wide, {}), std::pair(1, 1));
    EXPECT_EQ(chaos::room_needed(none, box), std::pair(0, 0));
    EXPECT_EQ(chaos::room_needed(plain, box), std::pair(2, 2));
}

TEST(Lines, ThousandsAndTrailingPoints) {
    for (auto [n, want] : {std::pair<std::uint64_t, const char*>{0, "0"}, {999, "999"}, {1000, "1,000"}, {1'030'000, "1,030,000"},
                           {18'446'744'073'709'551'615u, "18,446,744,073,709,551,615"}})
        EXPECT_EQ(chaos::thousands(n), want);
    EXPECT_EQ(chaos::without_points("Refining..."), "Refining");
    EXPECT_EQ(chaos::without_points("..."), "");
}

TEST(Lines, IngredientLinesDescribeTheirRanges) {
    // Codes 0 to 5 * 512 + 511 = 3071 cover groups 0 to 5 whole, and that range is named by the
    // general word Weapon.
    Source weapons{0, 5 * 512 + 511, 4, 15, 0, 255, 0, 255, 1, 1, 0};
    Source jewels = of(14, 13, 1, 3);
    Source fine = weapons;
    fine.flags = 1 | 8;
    // An upper end of 255 reads as no limit: option 4 to 255 prints as "or more", and a count of 0
    // to 255 as "any number".
    fine.option_lo = 4, fine.option_hi = 255;
    fine.count_lo = 0, fine.count_hi = 255;
    // Equal ends print once: level 9 to 9 as +9, durability 20 to 20 as (20). Code 5 is a single
    // item, group 0 index 5, so its own name is used.
    Source blade{5, 5, 9, 9, 0, 255, 20, 20, 2, 255, 0};
    EXPECT_EQ(chaos::ingredient(jewels), "Jewel of Bless 1~3 pieces");
    EXPECT_EQ(chaos::ingredient(weapons), "Weapon +4~15 1 pieces");
    EXPECT_EQ(chaos::ingredient(fine), "Harmony Excellent Weapon +4~15 Option+4 or more (any number)");
    EXPECT_EQ(chaos::ingredient(blade), "Blade +9(20) 2 pieces or more");
}

TEST(Lines, BarsStandInTheirPlaces) {
    const std::vector<Recipe> list = chaos::parse(chaos_test::recipe_file());
    ASSERT_FALSE(list.empty());
    // Matched at the goblin's first machine: the name in yellow, the rate, then the zen line.
    const chaos::Verdict v = chaos::check(list, 0, std::vector{item(0, 5, 7, 30), item(14, 13, 0, 1)});
    ASSERT_TRUE(v.matched);
    // The 3 is the tax in percent, which turns the recipe's 100,000 zen into 103,000.
    const auto bars = chaos::bars(list, 0, v, false, 3, chaos::operation(0), 0);
    ASSERT_GE(bars.size(), 4u);
    EXPECT_EQ(bars[0].text, "Weapon Blessing");
    EXPECT_EQ(bars[0].colour, Color::linear8(255, 255, 48));
    EXPECT_EQ(bars[1].text, "Chaos Mix success rate: 40%");
    std::string zen;
    std::size_t upper = 2;
    // The zen text may be wrapped over several bars, so those above 201, where the ingredient
    // lines begin, are joined before comparing. The loop also leaves the number of upper bars in
    // upper.
    for (; upper < bars.size() && bars[upper].y < 201; ++upper) zen += (zen.empty() ? "" : " ") + bars[upper].text;
    EXPECT_EQ(zen, "Cost: 103,000 zen (100,000 zen before tax)");
    // The upper bars are 11 high and share 67, with n + 1 equal gaps of at least 1. Three bars
    // give a = 34 / 4 = 8.5 and the places 49.5, 69 and 88.5, rounded to 50, 69 and 89. From six
    // bars on the gap stays at 1.
    const float n = float(upper), a = std::max((67 - 11 * n) / (n + 1), 1.0f);
    for (std::size_t i = 0; i < upper; ++i) EXPECT_EQ(bars[i].y, std::round(a + 41 + (a + 11) * float(i))) << i;
    // Below: the two ingredient lines, then the description set apart by 7 more.
    ASSERT_GE(bars.size(), upper + 3);
    EXPECT_EQ(bars[upper].y, 201);
    EXPECT_EQ(bars[upper + 1].y, 216);
    // Lines below step by 15, so this is 216 + 15 + 7.
    EXPECT_EQ(bars[upper + 2].y, 238);
    EXPECT_EQ(bars[upper + 2].text.substr(0, 10), "The weapon");

    // Group 6 has no rate line; groups 5 to 7 no zen line.
    const std::vector<Recipe> restore{recipe({of(14, 13, 1, 1)}, 33, 6)};
    const auto six = chaos::bars(restore, 6, chaos::check(restore, 6, std::vector{item(14, 13, 0, 1)}), false, 0, "Restore", 0);
    ASSERT_FALSE(six.empty());
    EXPECT_EQ(six[0].y, 69);  // one upper bar: a = 28
    EXPECT_GE(six[1].y, 201);
    // Nothing matches and nothing is close: the two warning lines.
    const auto lost = chaos::bars(list, 0, chaos::check(list, 0, std::vector{item(14, 14)}), false, 0, "Chaos Mix", 0);
    ASSERT_GE(lost.size(), 2u);
    EXPECT_EQ(lost.back().text, "No recipe matches these items.");
}

}  // namespace

namespace {

TEST(ChaosTables, TheMachinesOfTheGroupsAsWritten) {
    support::TableDigest groups;
    for (std::size_t g = 0; g < chaos::GROUPS.size(); ++g) {
        const chaos::GroupLook& l = chaos::GROUPS[g];
        // Each row goes in with its group number, so an intended edit of GROUPS also needs a new
        // expected digest below.
        groups.row(g, l.title, int(l.grid), l.success, l.failure, l.filled, l.restoring);
    }
    EXPECT_TRUE(groups.check("4257cc140d9b2b7c"));
    // Comparing addresses proves that group 9 gets the very entry of group 3, not an equal copy.
    EXPECT_EQ(&chaos::look(9), &chaos::GROUPS[3]);  // 8 and above act as 3
}

}  // namespace

namespace {

TEST(GoblinMenu, TheItemLineDropsWhatTheContentSwitchesHide) {
    struct Case {
        std::string_view text;
        bool horn, feather, crest;
        std::string_view want;
    };
    // Parts are separated by a comma and a space. With feather off, B goes together with its
    // separator; "A,B,C" has no spaces, counts as one part and stays whole although horn is off.
    const Case cases[] = {
        {"A, B, C", true, true, true, "A, B, C"},
        {"A, B, C", true, false, true, "A, C"},
        {"A, B, C", false, false, false, ""},
        {"A, B", false, false, false, "A, B"},  // not three parts: as it is
        {"A,B,C", false, true, true, "A,B,C"},
    };
    for (const Case& c : cases) EXPECT_EQ(chaos::item_line(c.text, c.horn, c.feather, c.crest), c.want) << c.text;
}

}  // namespace
