// Where a carried item would land, the preview squares, what may be dropped or sold, the ground
// under the pointer and the kind lists as written.
#include <gtest/gtest.h>

#include "kind_digest.hpp"

#include "items/item_info/price.hpp"
#include "net/net.hpp"
#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "tooltip/texts.hpp"
#include "vorn/terrain.hpp"
#include "windows/kinds.hpp"
#include "windows/placement.hpp"

namespace {

using support::item;
using windows_test::digest;
using windows::Docks;
using windows::Open;
using windows::Pane;
using windows::Rect;

// Classic layout: the inventory column at x 450 (the bag at 465, 200), and the expanded
// inventory at 260 when `expanded`.
Open classic(bool expanded = false) {
    Open o;
    o.inventory = true;
    o.expanded = expanded;
    return o;
}

// Two-panel layout, 640 wide: the left panel 60-348, the right 352-640, cells of 34.
Open two_panel(Pane left, Pane right) {
    Open o;
    o.inventory = true;
    o.opt = windows::TwoPanel{{Rect{60, 0, 348, 429}, Rect{352, 0, 640, 429}}, {0, 0}, 34};
    o.panes = {left, right};
    return o;
}

TEST(PlacementTables, KindListsAsWritten) {
    namespace in = windows::internal;
    struct Row {
        const char* what;
        std::span<const in::KindRun> runs;
        std::size_t rows;
        const char* hex;
    };
    const Row rows[] = {
        {"always valuable", in::valuable_kinds(), 41, "c845a40d86f073b8"},
        {"valuable from +5", in::valuable_from_5(), 5, "248ab1d06dd78324"},
        {"dropped though valuable", in::droppable_kinds(), 6, "381c9f96d3ac00fb"},
        {"sold without asking", in::sold_unasked(), 5, "a2a9f22be760bcbe"},
        {"unsellable", in::unsellable_kinds(), 27, "47549574a1a55c16"},
        {"used by dropping", in::dropped_by_use(), 8, "6c5bf5944db47b7b"},
        {"tickets refused while dead", in::dead_tickets(), 3, "15d0ccaf6b6f1d7a"},
        {"scrolls refused while dead", in::dead_scrolls(), 1, "17c374b370d6b568"},
        {"jewels onto items", in::jewel_kinds(), 6, "adbc176839896c91"},
    };
    for (const Row& r : rows) {
        const auto d = digest(r.runs);
        // The count is checked apart from the digest, so a failure shows whether a row was added
        // or lost, or one was only altered.
        EXPECT_EQ(d.rows(), r.rows) << r.what;
        EXPECT_TRUE(d.check(r.hex)) << r.what;
    }
}

TEST(PlacementTables, SquareTintsAsWritten) {
    support::TableDigest d;
    // Runs over the whole colour table, so a tint added to it changes both the row count and the
    // digest.
    for (std::uint8_t t = 0; t < windows::internal::square_colors().size(); ++t) {
        const auto c = windows::square_color(t);
        d.row(t, c.r, c.g, c.b, c.a);
    }
    EXPECT_EQ(d.rows(), 4u);
    EXPECT_TRUE(d.check("bbff2b6d16e19097"));
}

// [SECTION] Landing

TEST(DropSlot, ClassicBagEquipmentAndExtensionBands) {
    struct Row {
        const char* what;
        Open open;
        std::uint8_t group;
        std::uint16_t number;
        glm::vec2 at;
        std::optional<std::uint8_t> slot;
    };
    // Both "just right" rows guard against running the index on. Column 8 of the first row would
    // give 12 + 8 = 20, the second row's first cell, and column 8 of the last row 12 + 56 + 8 =
    // 76, the first extension slot. Extension bands hold 32 slots each, so the fourth starts at 76
    // + 3 x 32 = 172.
    const Row rows[] = {
        {"a 1 x 1 item on the bag's first cell", classic(), 14, 0, {470, 205}, 12},
        {"a 2 x 2 item there lands left of the bag", classic(), 6, 0, {470, 205}, std::nullopt},
        {"a 2 x 2 item by its middle", classic(), 6, 0, {475, 215}, 12},
        {"above the bag: the gloves slot", classic(), 14, 0, {470, 195}, 5},
        {"the bag's last cell", classic(), 14, 0, {620, 355}, 75},
        {"just right of the bag's first row: not the second row's first cell", classic(), 14, 0, {627, 205}, std::nullopt},
        {"just right of the bag's last row: not the extension", classic(), 14, 0, {627, 355}, std::nullopt},
        {"the first extension band", classic(true), 14, 0, {280, 50}, 76},
        {"y 125 is still the first band, row 4: no slot", classic(true), 14, 0, {280, 125}, std::nullopt},
        {"y 128 lies between the bands", classic(true), 14, 0, {280, 128}, std::nullopt},
        {"the fourth band", classic(true), 14, 0, {280, 310}, 172},
        {"two panels: the bag panel", two_panel(Pane::of(Pane::Kind::Equip), Pane::of(Pane::Kind::Bag)), 14, 0, {365, 45}, 12},
        {"two panels: Pack(2), its second bag", two_panel(Pane::pack(2), Pane::of(Pane::Kind::Bag)), 14, 0, {75, 180}, 172},
    };
    for (const Row& r : rows)
        EXPECT_EQ(windows::drop_slot(windows::docks(r.open), r.number, r.group, r.at.x, r.at.y), r.slot) << r.what;
}

TEST(Landing, ThePointerMarksTheItemsMiddle) {
    const windows::Place place{std::nullopt, {100, 50}, 1.5f};  // cells of 30
    // A 1 x 1 item is not shifted: 31 / 30 gives column 1 and 1 / 30 row 0.
    EXPECT_EQ(windows::landing(place, 0, 14, 131, 51), (std::pair{1, 0}));
    // Half a cell, 15, is taken off for the 2 x 2 item: 31 - 15 = 16 gives column 0 and 1 - 15 =
    // -14 gives row -1. The division must round down, as cutting off the fraction would turn -14 /
    // 30 into row 0.
    EXPECT_EQ(windows::landing(place, 0, 6, 131, 51), (std::pair{0, -1})) << "a 2 x 2 item lands half a cell up and left";
    // The caller has to check the range itself, as negative cells come back unchanged.
    EXPECT_EQ(windows::landing(place, 0, 6, 90, 51), (std::pair{-1, -1})) << "outside the grid is answered too";
}

// [SECTION] Preview

class Preview : public ::testing::Test {
protected:
    // Reads the fixture's members at each call, so a test can change the inventory or the hold
    // between two runs.
    windows::Preview run(glm::vec2 at) { return windows::preview({open, inv, at, stats, 0, 0}); }
    Open open = classic();
    inventory::Inventory inv;
    hud::Stats stats;
};

TEST_F(Preview, AFreeCellIsBlueAndAnotherItemsRed) {
    inv.items[12] = item(14, 0);
    inv.items[13] = item(14, 1);
    open.held = windows::Held{0, 12};
    // (500 - 465) / 20 gives column 1 and (225 - 200) / 20 row 1, hence the square that starts at
    // (485, 220).
    auto p = run({500, 225});  // column 1, row 1: free
    ASSERT_EQ(p.squares.size(), 1u);
    EXPECT_EQ(p.squares[0], (windows::Square{{485, 220, 505, 240}, 0}));
    p = run({490, 210});
    ASSERT_EQ(p.squares.size(), 1u);
    EXPECT_EQ(p.squares[0].tint, 1) << "slot 13 holds another item";
    // Without this exception an item could not be put back, or moved by less than its own size.
    p = run({475, 210});
    EXPECT_EQ(p.squares[0].tint, 0) << "the held item's own cell counts as free";
}

TEST_F(Preview, AnItemOverTheBagsEdgeIsRedInsideAndDrawsNothingOutside) {
    inv.items[12] = item(0, 5);  // 1 x 3
    open.held = windows::Held{0, 12};
    // The pointer marks the middle of the three rows: 355 - 200 - 20 = 135 gives row 6 as the
    // first.
    const auto p = run({475, 355});  // rows 6 to 8: the last one lies below the bag
    ASSERT_EQ(p.squares.size(), 2u);
    EXPECT_EQ(p.squares[0], (windows::Square{{465, 320, 485, 340}, 1}));
    EXPECT_EQ(p.squares[1], (windows::Square{{465, 340, 485, 360}, 1})) << "the free cell is red too: the item does not fit";
    // The item's first row would still be row 7 of the bag, but the pointer itself lies below the
    // bag's edge at 360, and that decides.
    EXPECT_TRUE(run({475, 365}).squares.empty()) << "below the bag nothing is previewed";
}

TEST_F(Preview, AHeldJewelIsGreenOverWhatItCanRaise) {
    inv.items[12] = item(14, 14);  // Jewel of Soul
    inv.items[14] = item(0, 0, 8);
    inv.items[15] = item(0, 0, 9);
    // The pointer at x 510 falls on slot 14 and at x 530 on slot 15, so the two runs differ only
    // in the sword's level.
    open.held = windows::Held{0, 12};
    auto p = run({510, 210});
    EXPECT_EQ(p.squares.at(0).tint, 2) << "a +8 sword takes it";
    ASSERT_TRUE(p.jewel);
    // The pair's second part is the item under the pointer, not the jewel.
    EXPECT_EQ(p.jewel->second.level, 8);
    p = run({530, 210});
    EXPECT_EQ(p.squares.at(0).tint, 1) << "a +9 sword does not";
    EXPECT_FALSE(p.jewel);
}

TEST_F(Preview, EquipmentSlotsTakeOrRefuseTheHeldItem) {
    // Level 0 switches off the check of the hero's numbers, which leaves the slot's kind and its
    // contents to decide.
    stats.level = 0;  // numbers not known yet: wearable everywhere
    inv.items[12] = item(13, 8);  // a ring
    inv.items[0] = item(0, 0);
    open.held = windows::Held{0, 12};
    auto p = run({590, 160});  // the first ring slot (10): (564, 150)-(592, 178)
    ASSERT_TRUE(p.equip);
    // The pair is the slot and the tint, with the same tints as the squares: 0 for accepted, 3 for
    // a refused slot.
    EXPECT_EQ(*p.equip, (std::pair<std::uint8_t, std::uint8_t>{10, 0}));
    EXPECT_EQ(p.squares.back().rect, (Rect{565, 150, 589, 174})) << "pulled in on three sides";
    p = run({480, 100});
    EXPECT_EQ(*p.equip, (std::pair<std::uint8_t, std::uint8_t>{0, 3})) << "the weapon slot holds another item";
    // A ring from a trade box over an empty ring slot: refused.
    inv.items.erase(12);
    open.shop = windows::Shop{};
    open.shop->name = "trade";
    windows::Grid g;
    g.kind = 1, g.at = {16, 274}, g.rows = 4, g.items[0] = item(13, 8);
    open.shop->grids.push_back(g);
    open.held = windows::Held{1, 0};
    p = run({590, 160});
    EXPECT_EQ(*p.equip, (std::pair<std::uint8_t, std::uint8_t>{10, 3}));
}

TEST_F(Preview, TheTwoPanelEquipmentSquareFollowsThePanelsScale) {
    open = two_panel(Pane::of(Pane::Kind::Equip), Pane::of(Pane::Kind::Bag));
    // Narrower than the helper's 288, so that the scale differs from 1 in a known way: 190 less 16
    // over 166, about 1.048.
    open.opt->panels[0] = Rect{158, 0, 348, 429};  // 190 wide: k = 174 / 166
    inv.items[12] = item(13, 8);
    open.held = windows::Held{0, 12};
    const auto docks = windows::docks(open);
    // The expected slot comes from the same docks as the preview, so the test checks only how far
    // the square is pulled in.
    const auto ring = *windows::slot_rect(docks, 10, nullptr);
    const auto p = run({(ring.x0 + ring.x1) / 2, (ring.y0 + ring.y1) / 2});
    ASSERT_TRUE(p.equip);
    const float k = 174.0f / 166.0f;
    // The same insets as in the classic layout, 1 on the left, 3 on the right and 4 at the bottom,
    // each multiplied by the panel's scale.
    EXPECT_NEAR(p.squares.back().rect.x0, ring.x0 + k, 1e-3);
    EXPECT_NEAR(p.squares.back().rect.x1, ring.x1 - 3 * k, 1e-3);
    EXPECT_NEAR(p.squares.back().rect.y1, ring.y1 - 4 * k, 1e-3);
}

TEST_F(Preview, NothingHeldOrNoPointerShowsNothing) {
    inv.items[12] = item(14, 0);
    EXPECT_TRUE(run({475, 210}).squares.empty());
    open.held = windows::Held{0, 12};
    EXPECT_TRUE(windows::preview({open, inv, std::nullopt, stats, 0, 0}).squares.empty());
    // Slot 13 was never filled, so the hold points at nothing and must not be read as an item.
    open.held = windows::Held{0, 13};
    EXPECT_TRUE(run({475, 210}).squares.empty()) << "the held item is gone";
}

// [SECTION] Dropping

TEST(Dropping, ValuableItemsAndWhatMayBeDropped) {
    // The item is taken by value; the comma changes the copy and then returns it, so the rows can
    // build variants in place.
    auto excellent = [](items::Item i) { return i.excellent = 1, i; };
    auto harmony = [](items::Item i) { return i.harmony_option = 2, i; };
    struct Row {
        const char* what;
        items::Item item;
        bool dead;
        bool expensive;
        std::optional<std::string_view> no_drop;
    };
    // Valuable and droppable are separate answers: 14/28 is valuable yet may be dropped, and the
    // harmony sword is cheap yet may not. The last row has two reasons against it, and "dead"
    // comes first.
    const Row rows[] = {
        {"an excellent 13/20 at +0 that is worn out", excellent(item(13, 20, 0, 0)), false, false, std::nullopt},
        {"a 13/20 at +0 with durability", item(13, 20, 0, 5), false, true, "expensive"},
        {"a +5 sword", item(0, 0, 5), false, true, "expensive"},
        {"a +4 sword", item(0, 0, 4), false, false, std::nullopt},
        {"a Jewel of Bless", item(14, 13), false, true, "expensive"},
        {"12/44 at +7", item(12, 44, 7), false, false, std::nullopt},
        {"a +5 13/21", item(13, 21, 5), false, true, "expensive"},
        {"14/28, valuable yet dropped", item(14, 28), false, true, std::nullopt},
        {"14/22", item(14, 22), false, true, "expensive"},
        {"a harmony sword", harmony(item(0, 0)), false, false, "harmony"},
        {"anything while dead", harmony(item(0, 0)), true, false, "dead"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(windows::expensive(r.item), r.expensive) << r.what;
        EXPECT_EQ(windows::no_drop(r.item, r.dead), r.no_drop) << r.what;
    }
}

TEST(Dropping, TheGroundUnderTheRay) {
    vorn::Terrain flat;
    // One height for each of the 256 x 256 tiles, all 0, so the ray meets the ground at height 0.
    flat.height.assign(256 * 256, 0.0f);
    // From high above tile (130, 125) straight down: the engine frame is x, height, -y.
    EXPECT_EQ(windows::ground_hit({13050, 1000, -12550}, {0, -1, 0}, flat), (player::Tile{130, 125}));
    EXPECT_EQ(windows::ground_hit({13050, 1000, -12550}, glm::normalize(glm::vec3(0, 0.2f, -1)), flat), std::nullopt)
        << "above the horizon: 1000 steps and no ground";
    // The ray does reach height 0 here, but x -500 and a turned z of -500 lie outside the tiles,
    // so the result is checked against the map's edges.
    EXPECT_EQ(windows::ground_hit({-500, 100, 500}, {0, -1, 0}, flat), std::nullopt) << "off the map";
}

// [SECTION] Selling

class Selling : public ::testing::Test {
protected:
    // True means that the sale is held back. False covers a sale that was sent, one that asks
    // first and one refused as unsellable, so the tests also look at the packets.
    bool sell(std::uint8_t slot, const items::Item& it, std::uint32_t zen) {
        return windows::sell(slot, it, zen, open, asks, log, loose.net.get());
    }
    // Draining empties the queue, so each call shows just the packets since the last one.
    std::vector<std::vector<std::uint8_t>> sent() { return loose.packets.drain(); }
    void SetUp() override { loose.in_world->store(true); }
    net::Net::Loose loose = net::Net::loose();
    Open open;
    ui::Asks asks;
    chat::ChatLog log;
};

TEST_F(Selling, APlainItemIsSoldAndAwaitsTheAnswer) {
    EXPECT_FALSE(sell(20, item(0, 0), 100));
    // The second byte is the length of the whole packet, 4, and the last one the inventory slot.
    EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{{0xC3, 0x04, 0x33, 20}}));
    EXPECT_EQ(open.waiting, (windows::Held{0, 20}));
    // The first sale has had no answer, so waiting is still set, and that alone blocks a second
    // item of the same kind.
    EXPECT_TRUE(sell(21, item(0, 0), 100)) << "one sale at a time";
    EXPECT_TRUE(sent().empty());
}

TEST_F(Selling, ValuableItemsAskFirstUnlessTheyAreFreelySold) {
    EXPECT_FALSE(sell(20, item(14, 28), 0));
    ASSERT_EQ(asks.queue.size(), 1u);
    EXPECT_EQ(asks.queue.front().asker, "sell");
    // The question carries the slot as its code, so that the answer can find the item again.
    EXPECT_EQ(asks.queue.front().code, 20u);
    EXPECT_TRUE(sent().empty());
    // This goes through although slot 20 is still being asked about: a question does not set the
    // wait, only a sent sale does.
    EXPECT_FALSE(sell(21, item(14, 29), 0));
    EXPECT_EQ(sent().size(), 1u) << "14/29 is sold without asking";
}

TEST_F(Selling, RefusalsAreToldAndKeepTheItem) {
    const items::Item sword = item(0, 0);
    // A negative value is raised to 0 before the cast, since it would otherwise wrap to a huge
    // unsigned number and upset the sums below.
    const auto value = std::uint32_t(std::max<std::int64_t>(item_info::value(sword, item_info::VALUE_SELL), 0));
    EXPECT_FALSE(sell(20, sword, 2'000'000'000 - value)) << "exactly the cap passes";
    // The sale that passed left a wait behind. Without this reset the next call would be held back
    // for that reason and would prove nothing about the cap.
    open.waiting.reset();
    (void)sent();
    EXPECT_TRUE(sell(20, sword, 2'000'000'000 - value + 1)) << "one more is held back";
    auto harmony = sword;
    harmony.harmony_option = 1;
    EXPECT_TRUE(sell(20, harmony, 0));
    EXPECT_FALSE(sell(20, item(13, 20, 1), 0)) << "unsellable: told, not held back";
    EXPECT_TRUE(sent().empty());
    // The three are the cap, the harmony option and the unsellable kind. The sale that passed adds
    // no line.
    EXPECT_EQ(log.strip.size(), 3u) << "one chat line for each refusal";
}

TEST(Thousands, GroupsOfThree) {
    EXPECT_EQ(windows::thousands(0), "0");
    // Exactly three digits, like the six after the first in 1,000,000, check that no comma is put
    // before a leading group.
    EXPECT_EQ(windows::thousands(100), "100");
    EXPECT_EQ(windows::thousands(1000), "1,000");
    EXPECT_EQ(windows::thousands(1000000), "1,000,000");
    EXPECT_EQ(windows::thousands(1234567), "1,234,567");
}

}  // namespace
