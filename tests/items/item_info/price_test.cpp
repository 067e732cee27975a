// Item prices in their three modes and repair costs.
#include "items/item_info/price.hpp"

#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "support/items/item.hpp"

namespace {

using item_info::VALUE_BUY;
using item_info::VALUE_SELL;
using item_info::VALUE_THIRD;

using support::item;

TEST(Price, CoinSteps) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {99, 99}, {100, 100}, {245, 240}, {999, 990}, {1000, 1000}, {13804, 13800}, {5666, 5600},
    };
    for (auto [in, out] : cases) EXPECT_EQ(item_info::coin_round(in), out) << in;
}

TEST(Price, KrisInEveryMode) {
    auto kris = item(0, 0, 0, 20);
    EXPECT_EQ(item_info::value(kris, VALUE_BUY), 240);
    EXPECT_EQ(item_info::value(kris, VALUE_SELL), 81);
    EXPECT_EQ(item_info::value(kris, VALUE_THIRD), 80);
    kris.durability = 10;
    EXPECT_EQ(item_info::value(kris, VALUE_SELL), 57) << "worn down to half";
    EXPECT_EQ(item_info::value(kris, VALUE_THIRD), 80) << "mode 2 ignores wear";
}

TEST(Price, Rises) {
    struct Case {
        const char* what;
        bool skill, luck;
        std::uint8_t option, excellent;
        std::int64_t buy;
    };
    const Case cases[] = {
        {"one excellent bit", false, false, 0, 0x01, 13800},
        {"luck", false, true, 0, 0, 300},
        {"skill", true, false, 0, 0, 610},
        {"option 1", false, false, 1, 0, 390},
        {"option 5 adds nothing", false, false, 5, 0, 240},
        {"bits above 5 are not excellent", false, false, 0, 0xC0, 240},
    };
    for (const auto& c : cases) {
        auto kris = item(0, 0, 0, 20);
        kris.skill = c.skill;
        kris.luck = c.luck;
        kris.option = c.option;
        kris.excellent = c.excellent;
        EXPECT_EQ(item_info::value(kris, VALUE_BUY), c.buy) << c.what;
    }
}

TEST(Price, TwoHandedWeaponsKeepTheFullGenericPrice) {
    // 0/9 "Sword of Salamander", item level 32: 32 x 32 x 72 / 8 + 100 = 9316, no 80 % cut.
    EXPECT_EQ(item_info::value(item(0, 9, 0, 40), VALUE_BUY), 9300);
    // One-handed 0/32 "Sacred Glove", item level 52: (52 x 52 x 92 / 8 + 100) x 80 / 100.
    EXPECT_EQ(item_info::value(item(0, 32, 0, 65), VALUE_BUY), item_info::coin_round((52 * 52 * 92 / 8 + 100) * 80 / 100));
}

TEST(Price, LevelAdditions) {
    // Kris +10: Y = 6 + 30 + 95 = 131.
    const std::int64_t y = 131;
    EXPECT_EQ(item_info::value(item(0, 0, 10, 20), VALUE_BUY), item_info::coin_round((y * y * (y + 40) / 8 + 100) * 80 / 100));
    // +20 uses the +15 addition.
    const std::int64_t y20 = 6 + 60 + 365;
    EXPECT_EQ(item_info::value(item(0, 0, 20, 255), VALUE_BUY),
              item_info::coin_round((y20 * y20 * (y20 + 40) / 8 + 100) * 80 / 100));
}

TEST(Price, PotionsStackAndStayUnrounded) {
    auto apples = item(14, 0, 0, 3);
    EXPECT_EQ(item_info::value(apples, VALUE_BUY), 60);
    EXPECT_EQ(item_info::value(apples, VALUE_SELL), 20);
    EXPECT_EQ(item_info::value(apples, VALUE_THIRD), 20);
    // 750 shifted by the level, never rounded to coin steps.
    auto large = item(14, 3, 1, 1);
    EXPECT_EQ(item_info::value(large, VALUE_BUY), 1500);
    auto many = item(14, 3, 0, 7);
    EXPECT_EQ(item_info::value(many, VALUE_BUY), 75 * 7 * 10);
    auto mana = item(14, 4, 2, 5);  // P = 10 x 100 / 12 = 83
    EXPECT_EQ(item_info::value(mana, VALUE_BUY), (83 * 4 / 10) * 5 * 10);
    EXPECT_EQ(item_info::value(mana, VALUE_SELL), (83 * 4 / 10) * 5 * 10 / 30 * 10);
}

TEST(Price, FixedAndTablePrices) {
    struct Case {
        const char* what;
        items::Item item;
        std::int64_t buy, sell, third;
    };
    auto bolt = [](std::uint8_t level) { return item(4, 7, level, 255); };
    const Case cases[] = {
        {"bolt +0", bolt(0), 100, 33, 33},
        {"bolt +1", bolt(1), 1400, 466 / 10 * 10, 460},
        {"bolt +2", bolt(2), 2200, 730, 730},
        {"bolt +3", bolt(3), 3000, 1000, 1000},
        {"bolt +9 uses the +3 price", bolt(9), 3000, 1000, 1000},
        {"scroll of poison", item(15, 0, 7, 1), 17000, 5600, 5600},
        {"horn of rivida", item(13, 37, 0, 10), 50000, 50000, 50000},
        {"orb of summoning", item(12, 11), 150, 50, 50},
        {"devil's key +9", item(14, 18, 9), 30000, 10000, 10000},
        {"jewel of chaos", item(12, 15), 810000, 270000, 270000},
        {"siege potion", item(14, 7, 0, 2), 1800000, 600000, 600000},
        {"armor splinter x3", item(13, 32, 0, 3), 150, 150, 150},
        {"unknown kind", item(0, 29), 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item_info::value(c.item, VALUE_BUY), c.buy) << c.what;
        EXPECT_EQ(item_info::value(c.item, VALUE_SELL), c.sell) << c.what;
        EXPECT_EQ(item_info::value(c.item, VALUE_THIRD), c.third) << c.what;
    }
}

// The fixed price list, kind by kind: "group|number|buy|sell", bought at +9 with every
// option, luck and skill (which the list ignores) and sold.
TEST(Price, FixedListMatchesTheDesignTable) {
    struct Kinds {
        std::uint8_t group;
        std::uint16_t first, last;
    };
    const Kinds listed[] = {{12, 7, 14}, {12, 16, 19}, {12, 21, 24}, {12, 35, 35}, {12, 44, 48}, {15, 0, 12}, {15, 13, 24}, {15, 26, 36}};
    support::TableDigest d;
    for (const Kinds& k : listed)
        for (std::uint16_t n = k.first; n <= k.last; ++n) {
            items::Item it = item(k.group, n, 9, 1);
            it.option = 3, it.luck = true, it.skill = true, it.excellent = 0x3F;
            d.row(k.group, n, item_info::value(it, VALUE_BUY), item_info::value(item(k.group, n), VALUE_SELL));
        }
    EXPECT_EQ(d.rows(), 58u);
    EXPECT_TRUE(d.check("8aab138226f0c446"));
}

// The price tables by level, levels 0 to 15 (the last entry serves the levels above it):
// "group|number|level|buy".
TEST(Price, LevelTablesMatchTheDesignTables) {
    support::TableDigest d;
    for (auto [g, n] : {std::pair<std::uint8_t, std::uint16_t>{13, 16}, {13, 17}, {14, 17}, {14, 18}, {14, 19}})
        for (std::uint8_t level = 0; level < 16; ++level) d.row(g, n, level, item_info::value(item(g, n, level, 1), VALUE_BUY));
    EXPECT_EQ(d.rows(), 80u);
    EXPECT_TRUE(d.check("e72a4aa1dc7bd78c"));

    // Level additions through the generic formula of a bare "Kris" (item level 6): "level|buy".
    support::TableDigest kris;
    for (std::uint8_t level = 0; level < 16; ++level) kris.row(level, item_info::value(item(0, 0, level, 20), VALUE_BUY));
    EXPECT_TRUE(kris.check("0e085ac5cf4d99c2"));
}

TEST(Price, WingsAtPlusTwelveWithTheirDurability) {
    // 12/0 "Wings of Elf": item level 100, durability 200. At +12: X = 100 + 36 = 136,
    // Y = X + 185 = 321, price = 321 x 321 x 361 x 11 + 40000000 = 449175811. Full durability
    // at +12 is 200 + 26 = 226; selling cuts 0.6 x the third x the missing share.
    struct Case {
        std::uint8_t durability;
        std::int64_t buy, sell, third, repair, self_repair;
    };
    const Case cases[] = {
        {226, 449175800, 149725200, 149725200, 0, 0},               // full
        {113, 449175800, 104807600, 149725200, 2030300, 5075700},   // half: 149725270 - 44917581
        {0, 449175800, 59890100, 149725200, 5684800, 14212100},     // empty: 149725270 - 89835162, repair x 1.4
    };
    for (const auto& c : cases) {
        const auto wings = item(12, 0, 12, c.durability);
        EXPECT_EQ(item_info::value(wings, VALUE_BUY), c.buy) << int(c.durability);
        EXPECT_EQ(item_info::value(wings, VALUE_SELL), c.sell) << int(c.durability);
        EXPECT_EQ(item_info::value(wings, VALUE_THIRD), c.third) << int(c.durability);
        EXPECT_EQ(item_info::repair_cost(wings, false), c.repair) << int(c.durability);
        EXPECT_EQ(item_info::repair_cost(wings, true), c.self_repair) << int(c.durability);
    }
}

TEST(Price, CapComesBeforeTheThird) {
    // Bundle of bless +40: 41 x 90000000 is above the cap.
    auto bundle = item(12, 30, 40, 1);
    EXPECT_EQ(item_info::value(bundle, VALUE_BUY), 3000000000);
    EXPECT_EQ(item_info::value(bundle, VALUE_THIRD), 1000000000);
}

TEST(Price, WearNeverRaisesThePrice) {
    // Above full durability the selling price stays the plain third.
    auto kris = item(0, 0, 0, 40);
    EXPECT_EQ(item_info::value(kris, VALUE_SELL), 81);
}

TEST(Repair, Kris) {
    struct Case {
        std::uint8_t durability;
        bool surcharge;
        std::int64_t cost;
    };
    const Case cases[] = {
        {20, false, 0}, {10, false, 41}, {10, true, 100}, {0, false, 110}, {30, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(item_info::repair_cost(item(0, 0, 0, c.durability), c.surcharge), c.cost)
            << int(c.durability) << (c.surcharge ? " surcharge" : "");
}

TEST(Repair, PetsAndUnknownKinds) {
    EXPECT_EQ(item_info::repair_cost(item(0, 29, 0, 0), false), 0);
    // 13/4 "Revi Raraz", item level 218: the cube price (218^3 + 100) rounds to 10360300, its
    // third to 3453400 = V. Full at 255, so c = trunc(ratio x 3 x V^(3/4)) + 1 = 240330 when
    // empty; at durability 0 a pet's cost doubles (480660) where other kinds take x 1.4.
    struct Case {
        std::uint8_t durability;
        bool surcharge;
        std::int64_t cost;
    };
    const Case cases[] = {{255, false, 0}, {100, false, 146000}, {0, false, 480600}, {0, true, 1201600}};
    for (const auto& c : cases)
        EXPECT_EQ(item_info::repair_cost(item(13, 4, 0, c.durability), c.surcharge), c.cost)
            << int(c.durability) << (c.surcharge ? " surcharge" : "");
}

}  // namespace
