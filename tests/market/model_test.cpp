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
    // The digest takes in the label, code and group of each chip in the table's order, so a
    // renamed or moved chip fails here. Seventeen rows make 16 the highest category index.
    support::TableDigest d;
    for (const market::Chip& c : market::CHIPS) d.row(c.label, c.code, c.group);
    EXPECT_EQ(d.rows(), 17u);
    EXPECT_TRUE(d.check("a22a7b2c2c24cdc7"));
}

// The "Usable" chip keeps the kinds the hero's class may use and those no class is named for;
// off, or for a hero of no known class, it keeps everything.
TEST(MarketModel, UsableKeepsWhatTheHerosClassMayUse) {
    market::Market m;
    m.category = 1;  // All
    for (auto [g, i] : {std::pair{0, 0}, {5, 0}, {14, 13}}) {  // a Kris (every class), a Skull Staff, a jewel
        Row r;
        r.item = item(std::uint8_t(g), std::uint16_t(i));
        r.count = 1;
        m.kinds.push_back(r);
    }
    struct Case {
        bool usable;
        std::optional<std::uint32_t> class_;
        std::vector<std::uint8_t> groups;
    };
    // Classes 1 and 6 lose the staff, class 7 loses the Kris as well, and the jewel stays for them
    // all. With the class unknown the chip changes nothing, though it is on.
    const Case cases[] = {
        {false, 1u, {0, 5, 14}},  {true, 0u, {0, 5, 14}},          {true, 1u, {0, 14}},
        {true, 5u, {0, 5, 14}},   {true, 6u, {0, 14}},             {true, 7u, {14}},
        {true, std::nullopt, {0, 5, 14}},
    };
    for (const Case& c : cases) {
        m.usable_only = c.usable;
        m.class_ = c.class_;
        std::vector<std::uint8_t> shown;
        for (const Row& r : market::kinds_shown(m)) shown.push_back(r.item.group);
        EXPECT_EQ(shown, c.groups) << "usable " << c.usable << ", class " << c.class_.value_or(99);
    }
}

TEST(MarketModel, KindsFallIntoTheirCategories) {
    // The group alone does not decide: 12/6 is 4, 12/7 is 6, 12/15 is 5 and 12/25 is 9. Category 9
    // is where numbers in the gaps fall, such as 12/44, 12/51 and 14/43.
    const struct {
        std::uint8_t group;
        std::uint16_t index;
        std::uint8_t want;
    } cases[] = {
        {0, 5, 1},   {5, 0, 1},    {6, 1, 2},   {9, 3, 3},   {12, 0, 4},  {12, 50, 4}, {12, 15, 5},
        {12, 20, 6}, {14, 13, 5},  {14, 42, 5}, {13, 37, 7}, {13, 2, 7},  {13, 10, 8}, {13, 24, 8},
        {15, 0, 6},  {15, 400, 6}, {13, 90, 9},
        // Each range at its ends and one past them (12/35 and 12/48 are scrolls by their names).
        {11, 0, 3},  {12, 6, 4},   {12, 7, 6},  {12, 35, 6}, {12, 36, 4}, {12, 43, 4}, {12, 44, 9},
        {12, 48, 6}, {12, 49, 4},  {12, 51, 9}, {12, 24, 6}, {12, 25, 9}, {12, 30, 5}, {12, 31, 5},
        {14, 12, 9}, {14, 16, 5},  {14, 22, 5}, {14, 31, 5}, {14, 41, 5}, {14, 43, 9}, {13, 0, 7},
        {13, 5, 7},  {13, 6, 9},   {13, 36, 9}, {13, 38, 9}, {13, 7, 9},  {13, 8, 8},  {13, 13, 8},
        {13, 14, 9}, {13, 19, 9},  {13, 20, 8}, {13, 28, 8}, {13, 29, 9},
    };
    for (const auto& c : cases) EXPECT_EQ(market::category(c.group, c.index), c.want) << int(c.group) << "/" << c.index;
}

TEST(MarketModel, WearablesAndStacksAtTheirRangesEnds) {
    // The ranges have holes that a plain first-to-last test would miss: 13/10 and 13/12 are worn
    // but 13/11 is not, and after 12/43 the next worn one here is 12/49.
    const struct {
        std::uint8_t group;
        std::uint16_t index;
        bool wears;
    } wearables[] = {
        {0, 0, true},     {11, 500, true},  {12, 6, true},   {12, 7, false},  {12, 35, false}, {12, 36, true},
        {12, 43, true},   {12, 44, false},  {12, 48, false}, {12, 49, true},  {12, 50, true},  {12, 51, false},
        {12, 129, false}, {12, 130, true},  {12, 135, true}, {12, 136, false}, {13, 0, true},  {13, 5, true},
        {13, 6, false},   {13, 7, false},   {13, 8, true},   {13, 10, true},  {13, 11, false}, {13, 12, true},
        {13, 13, true},   {13, 14, false},  {13, 19, false}, {13, 20, true},  {13, 28, true},  {13, 29, false},
        {13, 30, true},   {13, 31, false},  {13, 36, false}, {13, 37, true},  {13, 42, true},  {13, 43, false},
        {13, 63, false},  {13, 64, true},   {13, 65, true},  {13, 66, false}, {13, 67, true},  {13, 68, true},
        {13, 69, false},  {13, 76, true},   {13, 80, true},  {13, 106, true}, {13, 122, true}, {13, 123, true},
        {13, 124, false}, {14, 0, false},   {15, 0, false},
    };
    for (const auto& c : wearables) EXPECT_EQ(market::wearable(c.group, c.index), c.wears) << int(c.group) << "/" << c.index;
    // A stackable's durability byte is its count in the lot key; another kind's is not.
    const struct {
        std::uint8_t group;
        std::uint16_t index;
        bool stacks;
    } stacks[] = {
        {13, 31, false}, {13, 32, true},  {13, 34, true},  {13, 35, false}, {14, 0, true},   {14, 8, true},
        {14, 9, false},  {14, 28, false}, {14, 29, true},  {14, 30, false}, {14, 34, false}, {14, 35, true},
        {14, 40, true},  {14, 41, false}, {14, 45, false}, {14, 46, true},  {14, 50, true},  {14, 51, false},
        {14, 52, false}, {14, 53, true},  {14, 54, false}, {14, 84, false}, {14, 85, true},  {14, 87, true},
        {14, 88, false}, {14, 89, false}, {14, 90, true},  {14, 91, false}, {14, 100, false}, {14, 101, true},
        {14, 102, false}, {15, 0, false},
    };
    for (const auto& c : stacks) {
        // Every item is built with durability 7, so a count of 7 shows that the byte was taken as
        // the stack's size, and 0 that it was left out of the key.
        const auto key = market::lot_key(item(c.group, c.index, 0, 7));
        ASSERT_TRUE(key) << int(c.group) << "/" << c.index;
        EXPECT_EQ(key->count, c.stacks ? 7 : 0) << int(c.group) << "/" << c.index;
    }
}

TEST(MarketModel, LotKeysMakeOnlyPlainItemsInterchangeable) {
    const items::Item sword = full(item(0, 5, 7));
    items::Item worn = sword;
    --worn.durability;
    items::Item lucky = sword;
    lucky.luck = true;
    items::Item excellent = sword;
    excellent.excellent = 0x01;
    // A key is group, number, level and count. The full sword gives {0, 5, 7, 0}; one point of
    // wear, luck or an excellent option leaves it without a key. The potion's durability 20
    // becomes its count, while the jewel's 1 does not. 13/4 has no key even at 255.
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
    // Commas, dots, spaces and apostrophes between digits are dropped, so 1.000 is a thousand and
    // not one. 4294967295 is the most 32 bits hold; one more is refused and does not wrap to 0.
    const struct {
        std::string_view text;
        std::optional<std::uint32_t> want;
    } cases[] = {
        {"1,000", 1000}, {"1.000", 1000}, {"1 000", 1000}, {"1'000", 1000}, {"4294967295", 4294967295u},
        {"4294967296", std::nullopt}, {"+5", std::nullopt}, {"-5", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(market::parse_price(c.text), c.want) << c.text;
    // Where parse_price may give nothing, quantity falls back to a number: an empty field and 0
    // give 1, and 5000 is cut to 999.
    EXPECT_EQ(market::quantity(""), 1u);
    EXPECT_EQ(market::quantity("0"), 1u);
    EXPECT_EQ(market::quantity("5000"), 999u);
}

TEST(MarketModel, SortingBreaksTiesByHigherLevelThenLowerId) {
    // Order 1 is dearest first: 4 at 20, then the three at 10 by level, 2 with level 9 ahead of 1
    // and 3, which tie and go by id. Id 3 comes before 1 in the input, so keeping the input order
    // on a tie would fail.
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
    // A step is price, count and end: the two listings at 10 become one step of 2, ending at the
    // sooner of 50 and 30.
    const auto steps = market::ladder({listing(1, 10, {}, 50), listing(2, 12, {}, 9), listing(3, 10, {}, 30)});
    EXPECT_EQ(steps, (std::vector<market::Step>{{10, 2, 30}, {12, 1, 9}}));
}

TEST(MarketModel, AWantedQuantityPicksTheCheapestStepsOfTheCurrentVariantOnly) {
    market::Market m;
    m.kind = market::Kind{14, 3};
    const items::Item stack = item(14, 3, 0, 20), other = item(14, 3, 0, 10);
    std::uint32_t id = 1;
    // Two at 5, two at 6 and five at 7. A quantity of 3 takes both at 5 and one at 6, so the step
    // at 6 is marked though one of its two is not needed, and 7 is left unmarked.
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
    // Eighty alike stacks fill slots 12 to 91 and 999 is typed, so the 50 comes from the cap and
    // not from the stock or the field. sell_most gives the same cap without being handed the
    // fields.
    for (std::uint8_t s = 12; s < 12 + 80; ++s) inv.items[s] = item(14, 3, 0, 20);
    inv.items[100] = full(item(0, 5, 0));
    // Luck leaves the sword without a lot key, so it counts as 1 and not as a lot, although 999 is
    // typed.
    inv.items[100].luck = true;
    ui::Fields fields;
    fields.set(market::WINDOW, "qty_sell", "999");
    EXPECT_EQ(market::sell_count(std::uint8_t(12), fields, inv), std::pair(50u, true));
    EXPECT_EQ(market::sell_count(std::uint8_t(100), fields, inv), std::pair(1u, false));
    EXPECT_EQ(market::sell_most(std::uint8_t(12), inv), 50u);
    EXPECT_EQ(market::sell_most(std::uint8_t(200), inv), 0u) << "an empty slot";
}

TEST(MarketModel, FavouritesLinesThatDoNotReadAreSkipped) {
    // Three lines read. "12-", "-5" and "3" lack a half, 300 does not fit a byte for the group,
    // and 70000 does not fit 16 bits for the number. A plus sign is allowed here, unlike in a
    // price, and spaces and the carriage return at the ends are trimmed.
    EXPECT_EQ(market::read_favourites("  12-15  \n12-\nabc\n300-1\n+3-+7\n3-70000\n-5\n3\n0-0\r\n"),
              (std::vector<market::Kind>{{12, 15}, {3, 7}, {0, 0}}));
    EXPECT_EQ(market::favourites_text({{12, 15}, {0, 3}}), "12-15\n0-3\n");
}

TEST(MarketModel, FavouritesGoToTheUserFolderWhichIsMadeFirst) {
    // This removes the whole user folder with whatever is in it, so the save has to make the
    // folder itself. The list then comes back in the order given, not sorted.
    std::filesystem::remove_all(vorn::user_dir());
    ASSERT_TRUE(market::save_favourites({{14, 13}, {0, 5}}));
    EXPECT_EQ(market::load_favourites(), (std::vector<market::Kind>{{14, 13}, {0, 5}}));
    // An empty list has to be written too: were the save skipped, the load would still give the
    // two kinds from before.
    ASSERT_TRUE(market::save_favourites({}));
    EXPECT_TRUE(market::load_favourites().empty());
}

}  // namespace
