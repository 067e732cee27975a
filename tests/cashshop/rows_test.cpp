// Product rows: packages grouped, sizes merged into options, timed goods kept apart with their
// saving, and the product box's description lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashshop/shop.hpp"
#include "vocab/hud/stats.hpp"

namespace {

using cashshop::Line;
using cashshop::Row;

// Builds a catalogue line whose identifiers follow from the package: package 20 with a count of 1
// gets price_id 20 * 10 + 1 = 201 and product 1020. The list price equals the price, so no line
// starts out discounted, and coin keeps its default.
Line make(std::uint32_t package, std::uint8_t group, std::uint16_t index, std::uint8_t level, std::uint32_t count,
          std::uint32_t price, bool in_pack = false) {
    Line l;
    l.name = "Product " + std::to_string(package);
    l.item.group = group;
    l.item.number = index;
    l.item.level = level;
    l.package = package;
    l.price = l.list_price = price;
    l.price_id = package * 10 + count;
    l.product = package + 1000;
    l.count = count;
    l.in_pack = in_pack;
    return l;
}

std::string title(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    items::Item i;
    i.group = group;
    i.number = index;
    i.level = level;
    return cashshop::title_of(i);
}

std::vector<std::uint32_t> counts(const Row& r) {
    std::vector<std::uint32_t> out;
    for (const auto& o : r.opts) out.push_back(o.count);
    return out;
}

TEST(Rows, APackageWithItsInPackLinesIsOneRowOfItsTitles) {
    const std::vector<Line> lines = {make(10, 14, 13, 0, 1, 500), make(10, 14, 3, 0, 20, 0, true), make(10, 14, 14, 0, 1, 0, true)};
    const auto rows = cashshop::rows(lines, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].contents, (std::vector<std::string>{title(14, 13), title(14, 3) + " x20", title(14, 14)}));
    EXPECT_TRUE(rows[0].opts.empty());
    const auto about = cashshop::about(rows[0], hud::Stats{});
    ASSERT_EQ(about.size(), 3u) << "the three titles and nothing else";
    EXPECT_EQ(about[1].text, title(14, 3) + " x20");
}

TEST(Rows, SizesOfOneGoodMergeIntoOptionsAndASecondSizeOfACountStaysApart) {
    // The line of one item is not first in the input, yet the row takes its price, package and
    // price_id from it, because the options are put in order of count. Package 23 repeats the
    // count 10 that package 21 already holds, so it becomes a row of its own.
    const std::vector<Line> lines = {make(21, 14, 13, 0, 10, 900), make(20, 14, 13, 0, 1, 100), make(22, 14, 13, 0, 50, 4000),
                                     make(23, 14, 13, 0, 10, 850)};
    const auto rows = cashshop::rows(lines, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(counts(rows[0]), (std::vector<std::uint32_t>{1, 10, 50}));
    EXPECT_EQ(rows[0].name, title(14, 13));
    EXPECT_EQ(rows[0].contents, (std::vector<std::string>{title(14, 13)}));
    EXPECT_EQ(std::tuple(rows[0].price, rows[0].package, rows[0].price_id), std::tuple(100u, 20u, 201u));
    EXPECT_EQ(rows[1].package, 23u);
    EXPECT_TRUE(rows[1].opts.empty());
}

TEST(Rows, OtherWalletsAndDescribedGoodsDoNotMerge) {
    Line described = make(31, 14, 13, 0, 10, 900);
    described.about = {"Rare: yes"};
    Line other = make(32, 14, 13, 0, 50, 900);
    other.coin = 2;
    const std::vector<Line> lines = {make(30, 14, 13, 0, 1, 100), described, other};
    EXPECT_EQ(cashshop::rows(lines, 0).size(), 2u);
    EXPECT_EQ(cashshop::rows(lines, 2).size(), 1u);
}

TEST(Rows, TimedGoodsKeepTheirRowsAndTheLongerOneSaves) {
    const std::vector<Line> lines = {make(40, 14, 72, 2, 1, 490), make(41, 14, 72, 0, 1, 100)};
    const auto rows = cashshop::rows(lines, 0);
    ASSERT_EQ(rows.size(), 2u) << "timed kinds never merge";
    // Level 2 stands for 7 days and level 0 for 1 day. 490 / 7 gives 70 a day, and against 7 * 100
    // = 700 that saves 210, or 30 percent. The one-day row is the base of the comparison and has
    // no saving.
    EXPECT_EQ(rows[0].saving, (std::pair<std::uint32_t, std::uint32_t>{70, 30}));
    EXPECT_EQ(rows[1].saving, std::nullopt);
}

TEST(Rows, ASavingNeverGoesBelowNothing) {
    const auto rows = cashshop::rows({make(40, 14, 72, 1, 1, 900), make(41, 14, 72, 0, 1, 100)}, 0);
    // Level 1 is 3 days, so 900 / 3 = 300 a day, dearer than the 100 of the single day. The
    // percentage stops at 0 here; the fields are unsigned and could not hold a negative one.
    EXPECT_EQ(rows[0].saving, (std::pair<std::uint32_t, std::uint32_t>{300, 0}));
}

TEST(Rows, APackageOfTimedOptionsSortsThemByDays) {
    // All three lines share package 50, so they are options of one row and not separate timed
    // goods. Levels 0, 3 and 2 mean 1, 30 and 7 days and have to come out in the order of days,
    // not of input.
    const std::vector<Line> lines = {make(50, 14, 72, 0, 1, 100), make(50, 14, 72, 3, 1, 2000), make(50, 14, 72, 2, 1, 600)};
    const auto rows = cashshop::rows(lines, 0);
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::uint32_t> days;
    for (const auto& o : rows[0].opts) days.push_back(cashshop::days_of(o.item));
    EXPECT_EQ(days, (std::vector<std::uint32_t>{1, 7, 30}));
    EXPECT_EQ(rows[0].saving, std::nullopt);
}

TEST(Rows, WithTakesTheLastOptionPastTheEnd) {
    const auto rows = cashshop::rows({make(20, 14, 13, 0, 1, 100), make(21, 14, 13, 0, 10, 900), make(22, 14, 13, 0, 50, 4000)}, 0);
    // Index 7 is past the three options, so the last one is used: its count goes into the name,
    // and its package and price replace the row's. The result has no options left.
    const Row r = rows[0].with(7);
    EXPECT_EQ(r.name, title(14, 13) + " x50");
    EXPECT_EQ(r.contents, (std::vector<std::string>{r.name}));
    EXPECT_EQ(std::tuple(r.package, r.price, r.opts.size()), std::tuple(22u, 4000u, 0u));
    EXPECT_EQ(rows[0].with(0).with(3), rows[0].with(0)) << "a row without options stays as it is";
}

TEST(Rows, TooltipDurabilityByLevel) {
    struct Case {
        std::uint8_t level;
        std::uint16_t base;
        std::uint8_t want;
    };
    // The bonus grows with the level: 4 at level 4, 14 at level 9, 17 at level 10 and 47 at level
    // 15. 250 + 47 = 297 is more than a byte holds, so that case ends at 255.
    const Case cases[] = {{0, 20, 20}, {4, 20, 24}, {9, 20, 34}, {10, 20, 37}, {15, 20, 67}, {15, 250, 255}};
    for (const Case& c : cases) EXPECT_EQ(cashshop::tip_durability(c.base, c.level), c.want) << int(c.level);
}

TEST(Rows, AOneItemRowStartsWithItsSpecialLineAndLeavesTheNameOut) {
    Line l = make(60, 14, 163, 0, 1, 1000);
    l.name = title(14, 163);
    const auto rows = cashshop::rows({l}, 0);
    const auto about = cashshop::about(rows[0], hud::Stats{});
    ASSERT_FALSE(about.empty());
    EXPECT_EQ(about[0].text.rfind("Adds a second vault window", 0), 0u) << about[0].text;
    for (const auto& a : about) EXPECT_NE(a.text, l.name);
}

TEST(Rows, DescriptionLinesTakeTheirTierColours) {
    Line l = make(70, 14, 13, 0, 1, 100);
    l.about = {"Rare: a very long description line that wraps onto a second line in the box", "Common: x"};
    const auto about = cashshop::about(cashshop::rows({l}, 0)[0], hud::Stats{});
    // The rare text is too wide for one line, and its second line must keep the colour of the tier
    // even though the prefix stands only on the first.
    ASSERT_GE(about.size(), 4u) << "the title, the wrapped rare line and the common line";
    EXPECT_EQ(about[0].text, title(14, 13));
    EXPECT_EQ(about[1].colour, engine::render::Color::linear8(255, 204, 26));
    EXPECT_EQ(about[2].colour, engine::render::Color::linear8(255, 204, 26));
    EXPECT_EQ(about.back().colour, engine::render::Color::linear8(128, 179, 255));
}

}  // namespace
