// Full durability as tables over level, bonus and clamping; the worn-gear warning's colours
// at its thresholds, the shared ring picture, the placement of pictures and the hovered slot.
#include "endurance/endurance.hpp"

#include <gtest/gtest.h>

#include "vocab/inventory/inventory.hpp"
#include "items/item_info/info.hpp"
#include "support/digest/digest.hpp"
#include "support/items/item.hpp"

namespace {

using support::item;

std::uint16_t base(std::uint8_t g, std::uint16_t n) {
    const auto d = item_info::info(g, n);
    return d ? d->durability : 0;
}

TEST(MaxOf, LevelSteps) {
    // added durability at levels 0..16
    constexpr std::uint16_t ADDED[] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 17, 21, 26, 32, 39, 47, 55};
    const std::uint16_t b = base(0, 0);
    ASSERT_GT(b, 0);
    for (std::uint8_t l = 0; l < std::size(ADDED); ++l) EXPECT_EQ(endurance::max_of(item(0, 0, l)), b + ADDED[l]) << int(l);
}

TEST(MaxOf, Bonuses) {
    const std::uint16_t b = base(0, 0);
    auto exc = item(0, 0);
    exc.excellent = 1;
    EXPECT_EQ(endurance::max_of(exc), b + 15);
    exc.ancient = 1;
    EXPECT_EQ(endurance::max_of(exc), b + 20);  // not 35
    auto skull = item(5, 0);
    const auto def = item_info::info(5, 0);
    ASSERT_TRUE(def);
    EXPECT_EQ(endurance::max_of(skull), def->magic_durability ? def->magic_durability : def->durability);
    EXPECT_EQ(endurance::max_of(item(15, 4000)), 0);  // unknown kind
}

TEST(MaxOf, ExcellentBonusListAndLevelRules) {
    struct Row { std::uint8_t g; std::uint16_t n; std::uint8_t level; bool exc; std::int32_t added; };
    const Row rows[] = {
        {12, 36, 0, true, 0}, {12, 41, 0, true, 15}, {13, 50, 3, false, 3}, {13, 51, 3, false, 0}, {14, 3, 5, false, 0},
    };
    for (const Row& r : rows) {
        if (!item_info::info(r.g, r.n)) continue;  // kind not in the table: nothing to compare
        auto it = item(r.g, r.n, r.level);
        it.excellent = r.exc;
        EXPECT_EQ(endurance::max_of(it), std::min(255, base(r.g, r.n) + r.added)) << int(r.g) << "/" << r.n;
    }
}

// Every defined kind whose excellent items get no +15: "group|index".
TEST(MaxOf, KindsWithoutTheExcellentBonusMatchTheDesignTable) {
    support::TableDigest d;
    for (std::uint8_t g = 0; g < 16; ++g)
        for (std::uint16_t n = 0; n < 512; ++n) {
            const auto plain = item(g, n);
            auto exc = plain;
            exc.excellent = 1;
            const std::uint16_t m = endurance::max_of(plain);
            if (item_info::info(g, n) && m <= 240 && endurance::max_of(exc) == m) d.row(g, n);
        }
    EXPECT_EQ(d.rows(), 19u);
    EXPECT_TRUE(d.check("1e06afdb794c6e83"));
}

TEST(Warning, ColoursAtThresholds) {
    struct Row { std::uint8_t d; std::optional<std::uint32_t> want; };
    const Row rows[] = {{51, std::nullopt}, {50, 0x80FFFF00}, {31, 0x80FFFF00}, {30, 0x80FF8000}, {21, 0x80FF8000},
                        {20, 0x80FF3300}, {1, 0x80FF3300},    {0, 0x80FF0000}};
    for (const Row& r : rows) EXPECT_EQ(endurance::tint_of(r.d, 100), r.want) << int(r.d);
    EXPECT_EQ(endurance::tint_of(0, 0), std::nullopt);
}

// Worn item at slot with durability d of full m = max_of.
items::Item worn(std::uint8_t g, std::uint16_t n, float share) {
    auto it = item(g, n);
    it.durability = std::uint8_t(float(endurance::max_of(it)) * share);
    return it;
}

TEST(Warning, PlacesAppearsAndClears) {
    inventory::Inventory inv;
    inv.items[0] = worn(0, 0, 0.4f);
    inv.items[2] = worn(7, 0, 0.1f);
    inv.items[3] = item(7, 0);  // helm kind in slot 3 (any kind is read), durability 0
    inv.items[8] = item(13, 4);  // pets never warn
    auto icons = endurance::icons(inv, 600);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0].position, (std::array<float, 2>{575, 140}));
    EXPECT_EQ(icons[1].position, (std::array<float, 2>{575, 165}));
    EXPECT_EQ(icons[2].position, (std::array<float, 2>{550, 140}));
    EXPECT_EQ(icons[1].picture, "cap");
    EXPECT_EQ(endurance::summary(icons), "0:80FFFF00 2:80FF3300 3:80FF0000");

    inv.items[0].durability = endurance::max_of(inv.items[0]);  // repaired: clears
    inv.items.erase(2);
    inv.items.erase(3);
    EXPECT_TRUE(endurance::icons(inv, 600).empty());
}

// Each slot alone, its item worn out: "slot|picture|tint part" (0 whole, 1 left half, 2 right
// half), "-" for the slot that never warns.
TEST(Warning, SlotPicturesMatchTheDesignTable) {
    support::TableDigest d;
    for (std::uint8_t slot = 0; slot < 12; ++slot) {
        inventory::Inventory inv;
        inv.items[slot] = item(0, 0);  // any kind is read; durability 0
        const auto icons = endurance::icons(inv, 600);
        if (icons.empty()) d.row(slot, "-", "-");
        else d.row(slot, icons[0].picture, icons[0].tints.at(0).kind);
    }
    EXPECT_TRUE(d.check("3d06d42b8d147c46"));
}

TEST(Warning, RingsShareOnePicture) {
    inventory::Inventory inv;
    if (!item_info::info(13, 8)) GTEST_SKIP() << "ring kind not in the table";
    inv.items[10] = worn(13, 8, 0.4f);
    inv.items[11] = worn(13, 8, 0.0f);
    auto icons = endurance::icons(inv, 600);
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_EQ(icons[0].tints.size(), 2u);
    EXPECT_EQ(icons[0].tints[0].kind, 1);
    EXPECT_EQ(icons[0].tints[1].kind, 2);
    EXPECT_EQ(endurance::hovered(icons, 575 + 5, 145), 10);
    EXPECT_EQ(endurance::hovered(icons, 575 + 15, 145), 11);
    EXPECT_EQ(endurance::hovered(icons, 575 + 15, 163), std::nullopt);

    inv.items.erase(10);  // only ring 2: its own picture, right half
    icons = endurance::icons(inv, 600);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tints[0].kind, 2);
    EXPECT_EQ(endurance::hovered(icons, 575 + 5, 145), std::nullopt);
}

TEST(Warning, TooltipText) {
    auto it = item(0, 0);
    const auto m = endurance::max_of(it);
    it.durability = 0;
    const auto def = item_info::info(0, 0);
    EXPECT_EQ(endurance::tip(it), (std::pair<std::string, std::uint8_t>{std::string(def->name) + " (0/" + std::to_string(m) + ")", 0}));
}

TEST(Pointer, WikiSquareHasItsEdgesButTheTooltipArea) {
    inventory::Inventory inv;
    inv.items[0] = worn(0, 0, 0.4f);
    const auto icons = endurance::icons(inv, 600);  // one picture at (575, 140)
    struct Row { float x, y; std::optional<std::size_t> square; std::optional<std::uint8_t> slot; };
    const Row rows[] = {
        {575, 140, 0, 0}, {597.9f, 162.9f, 0, 0}, {598, 163, 0, std::nullopt},
        {574.9f, 150, std::nullopt, std::nullopt}, {580, 163.1f, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(endurance::icon_at(icons, r.x, r.y), r.square) << r.x << "," << r.y;
        EXPECT_EQ(endurance::hovered(icons, r.x, r.y), r.slot) << r.x << "," << r.y;
    }
}

TEST(Pointer, TooltipStaysLeftOfTheEdge) {
    struct Row { float x, y, width; std::array<float, 2> want; };
    const Row rows[] = {
        {300, 200, 80, {300, 190}},  // centred on the pointer, 10 above it
        {600, 150, 80, {600, 140}},  // right half just reaches the edge
        {630, 150, 80, {600, 140}},  // pulled left
    };
    for (const Row& r : rows) EXPECT_EQ(endurance::tip_place(r.x, r.y, r.width, 640), r.want) << r.x;
}

}  // namespace
