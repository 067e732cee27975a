// The market's pure rules: categories, lot keys, typed numbers, sorting, ladders and their
// picked steps, the sell count, the favourites file and the category chips.
#include <gtest/gtest.h>

#include "endurance/endurance.hpp"
#include "market/market.hpp"
#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vorn/files.hpp"

namespace {

using market::LotKey;
using market::Row;
using support::item;

items::Item full(items::Item it) {
    it.durability = std::uint8_t(endurance::max_of(it));
    return it;
}

Row listing(std::uint32_t id, std::uint32_t price, items::Item it, std::uint32_t ends = 100) {
    Row r;
    r.id = id;
    r.price = price;
    r.item = it;
    r.ends = ends;
    return r;
}

TEST(MarketModel, CategoryChipsAreTheTable) {
    support::TableDigest d;
    for (const market::Chip& c : market::CHIPS) d.row(c.label, c.code, c.group);
    EXPECT_EQ(d.rows(), 17u);
    EXPECT_TRUE(d.check("a22a7b2c2c24cdc7"));
}

TEST(MarketModel, KindsFallIntoTheirCategories) {
    const struct {
        std::uint8_t group;
        std::uint16_t index;
        std::uint8_t want;
    } cases[] = {
        {0, 5, 1},   {5, 0, 1},    {6, 1, 2},   {9, 3, 3},   {12, 0, 4},  {12, 50, 4}, {12, 15, 5},
        {12, 20, 6}, {14, 13, 5},  {14, 42, 5}, {13, 37, 7}, {13, 2, 7},  {13, 10, 8}, {13, 24, 8},
        {15, 0, 6},  {15, 400, 6}, {13, 90, 9},
    };
    for (const auto& c : cases) EXPECT_EQ(market::category(c.group, c.index), c.want) << int(c.group) << "/" << c.index;
}

TEST(MarketModel, LotKeysMakeOnlyPlainItemsInterchangeable) {
    const items::Item sword = full(item(0, 5, 7));
    items::Item worn = sword;
    --worn.durability;
    items::Item lucky = sword;
    lucky.luck = true;
    items::Item excellent = sword;
    excellent.excellent = 0x01;
    const struct {
        const char* what;
        items::Item it;
        std::optional<LotKey> want;
    } cases[] = {
        {"a full plain sword", sword, LotKey{0, 5, 7, 0}},
        {"a worn one", worn, std::nullopt},
        {"a lucky one", lucky, std::nullopt},
        {"an excellent one", excellent, std::nullopt},
        {"a stack of potions", item(14, 3, 0, 20), LotKey{14, 3, 0, 20}},
        {"a jewel (no stack)", item(14, 13, 0, 1), LotKey{14, 13, 0, 0}},
        {"group 13 index 4", item(13, 4, 0, 255), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(market::lot_key(c.it), c.want) << c.what;
}

TEST(MarketModel, TypedNumbersReadOnlyPlainDigits) {
    const struct {
        std::string_view text;
        std::optional<std::uint32_t> want;
    } cases[] = {
        {"1,000", 1000}, {"1.000", 1000}, {"1 000", 1000}, {"1'000", 1000}, {"4294967295", 4294967295u},
        {"4294967296", std::nullopt}, {"+5", std::nullopt}, {"-5", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(market::parse_price(c.text), c.want) << c.text;
    EXPECT_EQ(market::quantity(""), 1u);
    EXPECT_EQ(market::quantity("0"), 1u);
    EXPECT_EQ(market::quantity("5000"), 999u);
}

TEST(MarketModel, SortingBreaksTiesByHigherLevelThenLowerId) {
    const std::vector<Row> rows = {listing(3, 10, item(0, 5, 1)), listing(2, 10, item(0, 5, 9)), listing(1, 10, item(0, 5, 1)),
                                   listing(4, 20, item(0, 5, 0))};
    std::vector<std::uint32_t> ids;
    for (const Row& r : market::sorted(rows, 1)) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{4, 2, 1, 3}));
    ids.clear();
    for (const Row& r : market::sorted(rows, 2)) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{4, 1, 3, 2})) << "level up; ties by price, then id";
}

TEST(MarketModel, LadderMergesEqualPricesWithTheSoonestEnd) {
    const auto steps = market::ladder({listing(1, 10, {}, 50), listing(2, 12, {}, 9), listing(3, 10, {}, 30)});
    EXPECT_EQ(steps, (std::vector<market::Step>{{10, 2, 30}, {12, 1, 9}}));
}

TEST(MarketModel, AWantedQuantityPicksTheCheapestStepsOfTheCurrentVariantOnly) {
    market::Market m;
    m.kind = market::Kind{14, 3};
    const items::Item stack = item(14, 3, 0, 20), other = item(14, 3, 0, 10);
    std::uint32_t id = 1;
    for (std::uint32_t price : {5u, 5u, 6u, 6u, 7u, 7u, 7u, 7u, 7u}) m.listings.push_back(listing(id++, price, stack));
    m.listings.push_back(listing(id++, 4, other));
    m.variant = market::lot_key(stack);
    ui::Fields fields;
    fields.set(market::WINDOW, "qty", "3");
    std::vector<std::pair<std::uint32_t, bool>> rungs;
    for (const market::Line& l : market::lines(m, fields))
        if (const auto* r = std::get_if<market::Line::Rung>(&l)) rungs.emplace_back(r->price, r->picked);
    // The stacks of 10 come first (key order) and are never picked.
    EXPECT_EQ(rungs, (std::vector<std::pair<std::uint32_t, bool>>{{4, false}, {5, true}, {6, true}, {7, false}}));
}

TEST(MarketModel, SellCountTakesAtMostFiftyAlikeItemsAsOneLot) {
    inventory::Inventory inv;
    for (std::uint8_t s = 12; s < 12 + 80; ++s) inv.items[s] = item(14, 3, 0, 20);
    inv.items[100] = full(item(0, 5, 0));
    inv.items[100].luck = true;
    ui::Fields fields;
    fields.set(market::WINDOW, "qty_sell", "999");
    EXPECT_EQ(market::sell_count(std::uint8_t(12), fields, inv), std::pair(50u, true));
    EXPECT_EQ(market::sell_count(std::uint8_t(100), fields, inv), std::pair(1u, false));
    EXPECT_EQ(market::sell_most(std::uint8_t(12), inv), 50u);
    EXPECT_EQ(market::sell_most(std::uint8_t(200), inv), 0u) << "an empty slot";
}

TEST(MarketModel, FavouritesLinesThatDoNotReadAreSkipped) {
    EXPECT_EQ(market::read_favourites("  12-15  \n12-\nabc\n300-1\n+3-+7\n3-70000\n-5\n3\n0-0\r\n"),
              (std::vector<market::Kind>{{12, 15}, {3, 7}, {0, 0}}));
    EXPECT_EQ(market::favourites_text({{12, 15}, {0, 3}}), "12-15\n0-3\n");
}

TEST(MarketModel, FavouritesGoToTheUserFolderWhichIsMadeFirst) {
    std::filesystem::remove_all(vorn::user_dir());
    ASSERT_TRUE(market::save_favourites({{14, 13}, {0, 5}}));
    EXPECT_EQ(market::load_favourites(), (std::vector<market::Kind>{{14, 13}, {0, 5}}));
    ASSERT_TRUE(market::save_favourites({}));
    EXPECT_TRUE(market::load_favourites().empty());
}

}  // namespace
