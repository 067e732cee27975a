// The windows' geometry: docked columns at their edge, slot rectangles in both layouts, the
// slot and item hit tests, grid places, clips and fits, the pointer areas, the vault
// extension's show and hide, and the equipment table as written.
#include <gtest/gtest.h>

#include <cmath>

#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/grids.hpp"

namespace {

using namespace windows;
using support::item;

// The expected rectangles of the scaled layout are written with two decimals, so they can match
// only to about a hundredth of a unit.
constexpr float EPS = 0.01f;

void expect_rect(std::optional<Rect> got, Rect want, const char* what) {
    // A failed ASSERT leaves this helper before the empty optional is read, but the calling test
    // goes on to its next check.
    ASSERT_TRUE(got) << what;
    EXPECT_NEAR(got->x0, want.x0, EPS) << what;
    EXPECT_NEAR(got->y0, want.y0, EPS) << what;
    EXPECT_NEAR(got->x1, want.x1, EPS) << what;
    EXPECT_NEAR(got->y1, want.y1, EPS) << what;
}

Shop shop_of(std::string name, std::vector<Grid> grids) {
    Shop s;
    s.name = std::move(name);
    s.grids = std::move(grids);
    return s;
}

// In the classic layout `at` is measured from the top left of the shop's column: {15, 50} in a
// column at 260 puts the first cell at (275, 50). A negative x reaches into the side column, as
// the vault extension's -175 does: 260 - 175 = 85, which is 15 inside the column at 70.
Grid grid(std::int8_t kind, glm::vec2 at, std::int32_t rows = 15, std::uint8_t base = 0) {
    Grid g;
    g.kind = kind;
    g.at = at;
    g.rows = rows;
    g.base = base;
    return g;
}

Open two_panel(Rect left, Rect right, float cell, std::array<Pane, 2> panes) {
    Open o;
    o.inventory = true;
    // Setting opt is what switches the docks from the classic columns to the two panels. The cell
    // size is given directly here, so the tests can use panels and cells that panel_geometry would
    // not pair.
    o.opt = TwoPanel{{left, right}, {0, 0}, cell};
    o.panes = panes;
    return o;
}

const Pane EQUIP = Pane::of(Pane::Kind::Equip), BAG = Pane::of(Pane::Kind::Bag), NONE = Pane::of(Pane::Kind::None);

TEST(WindowGeometry, EquipmentTableAsWritten) {
    support::TableDigest d;
    for (const EquipSlot& e : equip_slots()) d.row(e.slot, e.rect.x0, e.rect.y0, e.rect.x1, e.rect.y1, e.picture);
    // The row count is checked apart from the digest, so a missing or added slot can be told from
    // a changed rectangle or picture.
    EXPECT_EQ(d.rows(), 12u);
    EXPECT_TRUE(d.check("aa46256cca48e633"));
}

TEST(WindowGeometry, OwnPanesAsWritten) {
    support::TableDigest d;
    for (const char* name : {"store", "purchase", "trade", "chaos", "market"}) d.row(name, own_pane(name));
    EXPECT_TRUE(d.check("6dacf08fac4b6e5f"));
    for (const char* other : {"vault", "shop", "", "Store"}) EXPECT_EQ(own_pane(other), OWN_NONE) << other;
}

TEST(WindowGeometry, ClassicColumnsStandRightToLeft) {
    struct Row {
        const char* what;
        bool inv, expanded, character, shop;
        float edge;
        Docks want;
    };
    // Columns are 190 wide and are laid leftwards from the edge, with an edge of 0 counting as
    // 640. In the third row the character window takes 450, the expanded inventory 260, the
    // inventory 70 and the shop 70 - 190 = -120, which is off screen but still reported. The edge
    // of 600 shifts the columns by 40, to 410 and 220.
    const Row rows[] = {
        {"the inventory alone at edge 0 (640)", true, false, false, false, 0, {450.0f, {}, {}, {}, {}, {}}},
        {"inventory and character", true, false, true, false, 640, {260.0f, {}, 450.0f, {}, {}, {}}},
        {"inventory, expanded and character, a shop off screen", true, true, true, true, 640,
         {70.0f, -120.0f, 450.0f, {}, 260.0f, {}}},
        {"inventory and expanded, a shop", true, true, false, true, 640, {450.0f, 70.0f, {}, {}, 260.0f, {}}},
        {"the expanded flag alone gives no column", false, true, false, false, 640, {}},
        {"a shop beside the inventory at edge 600", true, false, false, true, 600, {410.0f, 220.0f, {}, {}, {}, {}}},
    };
    for (const Row& r : rows) {
        Open o;
        o.inventory = r.inv;
        o.expanded = r.expanded;
        o.character = r.character;
        o.edge = r.edge;
        if (r.shop) o.shop = shop_of("shop", {grid(-1, {15, 50})});
        EXPECT_EQ(docks(o), r.want) << r.what;
    }
}

TEST(WindowGeometry, TheVaultExtensionAndTheMarketGetASideColumn) {
    Open o;
    o.inventory = true;
    o.shop = shop_of("vault", {grid(2, {15, 36}), grid(-5, {-175, 36}, 15, 120)});
    // The inventory stands at 450 and the vault at 260, so the extension's column is at 70.
    // Parking the extension takes its grid out of the shop and the column with it, while the
    // market has this column without any grid.
    EXPECT_EQ(docks(o).side, std::optional(70.0f));
    o.show_ext(false);
    EXPECT_EQ(docks(o).side, std::nullopt) << "a parked extension has no column";
    o.shop = shop_of("market", {});
    EXPECT_EQ(docks(o).side, std::optional(70.0f));
}

TEST(WindowGeometry, ClassicSlotRectangles) {
    Open o;
    o.inventory = true;
    const Docks d = docks(o);
    const items::Item staff = item(5, 1);  // 2 x 3
    // Bag slots start at 12 and run eight to a row in cells of 20. Slot 75 is 63 further on, row 7
    // and column 7: x = 465 + 140 = 605, y = 200 + 140 = 340. An item widens a bag slot to its own
    // size, 40 x 60 for the staff, but leaves an equipment slot as it is.
    expect_rect(slot_rect(d, 12, nullptr), {465, 200, 485, 220}, "bag slot 12");
    expect_rect(slot_rect(d, 75, nullptr), {605, 340, 625, 360}, "bag slot 75");
    expect_rect(slot_rect(d, 12, &staff), {465, 200, 505, 260}, "a 2 x 3 item in slot 12");
    expect_rect(slot_rect(d, 0, &staff), {465, 87, 511, 153}, "equipment slot 0 keeps its size");
    EXPECT_FALSE(slot_rect(d, 76, nullptr)) << "no expanded inventory";
    EXPECT_FALSE(slot_rect(d, 204, nullptr));
    o.expanded = true;
    const Docks e = docks(o);
    expect_rect(slot_rect(e, 76, nullptr), {275, 45, 295, 65}, "extension slot 76");
    // An extension bag has 32 slots in four rows, and the next bag starts 87 units lower. Slot 203
    // is 127 past slot 76, so it is the last cell of bag 3: x = 275 + 140 = 415, y = 45 + 3 x 87 +
    // 60 = 366.
    expect_rect(slot_rect(e, 203, nullptr), {415, 366, 435, 386}, "bag 3, row 3, column 7");
}

TEST(WindowGeometry, TwoPanelEquipmentFigureIsCentredAndCapped) {
    const Open o = two_panel({0, 0, 190, 429}, {200, 0, 390, 429}, 20, {EQUIP, BAG});
    expect_rect(slot_rect(docks(o), 2, nullptr), {70.89f, 134.44f, 119.11f, 182.65f}, "the helm");
    const Open wide = two_panel({0, 0, 600, 429}, {610, 0, 640, 429}, 20, {EQUIP, BAG});
    const Docks d = docks(wide);
    // The band from 39.2 to 389.0 is 349.8 high and the figure 196 - 44 = 152 table units, a scale
    // of about 2.3. In a panel 600 wide it is the height that limits the figure, and the helm
    // comes out 46 x 2.3, about 106 wide.
    const float s = 349.8f / 152;
    // The figure's top (table y 44) and bottom (table y 196) touch the band.
    EXPECT_NEAR(slot_rect(d, 2, nullptr)->y0, 39.2f, EPS);
    EXPECT_NEAR(slot_rect(d, 4, nullptr)->y1, 389.0f, EPS);
    EXPECT_NEAR(slot_rect(d, 2, nullptr)->width(), 46 * s, EPS);
    expect_rect(slot_rect(d, 12, nullptr), {618, 39.2f, 638, 59.2f}, "the bag in the right panel");
}

TEST(WindowGeometry, SlotUnderThePointSettlesOverlapsByArea) {
    Open o;
    o.inventory = true;
    o.edge = 190;  // the inventory at x 0: points in table units
    const Docks d = docks(o);
    struct Row {
        glm::vec2 at;
        std::optional<std::uint8_t> slot;
        const char* what;
    };
    // Equipment rectangles overlap, and the smaller one wins, so the necklace and the rings can
    // still be reached on top of larger slots. The bag's right edge is not part of it: it spans 15
    // to 175, so 174.9 hits slot 75 and 175 hits nothing.
    const Row rows[] = {
        {{60, 100}, 9, "the necklace over the left weapon"},
        {{78, 100}, 9, "the necklace over the armour"},
        {{60, 160}, 11, "ring 11 over the gloves"},
        {{120.5f, 60}, 2, "the helm where it touches the wings"},
        {{150, 60}, 7, "the wings"},
        {{100, 120}, 3, "the armour"},
        {{15, 200}, 12, "bag slot 12"},
        {{174.9f, 359.9f}, 75, "bag slot 75"},
        {{175, 300}, std::nullopt, "right of the bag"},
        {{8, 20}, std::nullopt, "the window's top"},
    };
    for (const Row& r : rows) EXPECT_EQ(slot_at(d, r.at), r.slot) << r.what;
    EXPECT_EQ(slot_at(docks(Open{}), {100, 100}), std::nullopt) << "no inventory";
}

TEST(WindowGeometry, ExtensionSlotsInBothLayouts) {
    Open o;
    o.inventory = o.expanded = true;
    EXPECT_EQ(slot_at(docks(o), {276, 46}), std::optional<std::uint8_t>(76));
    EXPECT_EQ(slot_at(docks(o), {434, 385}), std::optional<std::uint8_t>(203));
    // The first bag covers y 45 to 125 and the second starts at 132, so 128 falls in the gap. In
    // the two-panel layout below there is no gap: bag 3 starts at 39.2 + 4 x 20 = 119.2, right
    // under bag 2.
    EXPECT_EQ(slot_at(docks(o), {276, 128}), std::nullopt) << "between two bags";
    const Open two = two_panel({0, 0, 176, 429}, {180, 0, 356, 429}, 20, {Pane::pack(2), BAG});
    // Pack(2) shows bags 2 (top) and 3 (bottom) of the left panel.
    EXPECT_EQ(slot_at(docks(two), {9, 40}), std::optional<std::uint8_t>(76 + 64));
    EXPECT_EQ(slot_at(docks(two), {9, 120}), std::optional<std::uint8_t>(76 + 96));
    expect_rect(slot_rect(docks(two), 76 + 96 + 9, nullptr), {28, 139.2f, 48, 159.2f}, "bag 3, row 1, column 1");
    EXPECT_FALSE(slot_rect(docks(two), 76, nullptr)) << "Pack(1) is not shown";
}

TEST(WindowGeometry, ItemUnderThePointSkipsLockedBagsAndStoreSlots) {
    Open o;
    o.inventory = o.expanded = true;
    inventory::Inventory inv;
    // Two extensions unlock bags 0 and 1. Bag 3 is drawn at the tested point and holds an item,
    // but stays out of reach. Slot 210 lies past the last extension slot, 203, and has no
    // rectangle to hit.
    inv.extensions = 2;
    inv.items[76 + 96] = item(14, 3);  // bag 3
    inv.items[76 + 32] = item(14, 3);  // bag 1
    inv.items[210] = item(14, 3);
    inv.items[12] = item(5, 1);  // a 2 x 3 staff
    const Docks d = docks(o);
    EXPECT_EQ(item_at(inv, d, {276, 45 + 87 * 3 + 1}), std::nullopt) << "bag 3 is locked";
    EXPECT_EQ(item_at(inv, d, {276, 45 + 87 + 1}), std::optional<std::uint8_t>(76 + 32));
    EXPECT_EQ(item_at(inv, d, {451, 10}), std::nullopt) << "slot 210 is not drawn";
    // The staff is stored under its top left slot alone, so the test point lies four slots away
    // from 12 in cells that have no entry of their own. The item spans x 465 to 505: 39 units in
    // is a hit, 41 is a miss.
    EXPECT_EQ(item_at(inv, d, {465 + 39, 200 + 59}), std::optional<std::uint8_t>(12)) << "inside the staff's last cell";
    EXPECT_EQ(item_at(inv, d, {465 + 41, 200 + 59}), std::nullopt);
}

TEST(WindowGeometry, GridShowsItemsWhollyInsideItsClip) {
    Grid g = grid(2, {15, 36});
    g.items[8] = item(14, 3);    // row 1
    g.items[0] = item(14, 3);    // row 0
    // With the origin at 0, row 1 starts at y 20, exactly at the clip's top. The checks below move
    // that top down: 0.5 of overhang is accepted, which leaves room for rounding, and 0.6 hides
    // the item.
    const Place scrolled{Rect{0, 20, 160, 180}, {0, 0}, 1};  // rows 1 to 8 visible
    EXPECT_FALSE(g.shown(scrolled, 0, g.items[0])) << "one row above the window";
    EXPECT_TRUE(g.shown(scrolled, 8, g.items[8])) << "meets the clip's edge";
    EXPECT_TRUE(g.shown({Rect{0, 20.5f, 160, 180}, {0, 0}, 1}, 8, g.items[8])) << "half a unit outside";
    EXPECT_FALSE(g.shown({Rect{0, 20.6f, 160, 180}, {0, 0}, 1}, 8, g.items[8]));
    EXPECT_EQ(g.item_at(scrolled, {5, 5}), std::nullopt) << "a hidden item is not hit";
    EXPECT_EQ(g.item_at(scrolled, {5, 25}), std::optional<std::uint8_t>(8));
    EXPECT_TRUE(g.shown({std::nullopt, {0, -1000}, 1}, 0, g.items[0])) << "no clip";
}

TEST(WindowGeometry, RoomForAnItemInAGrid) {
    Grid g = grid(2, {15, 36}, 4);
    g.items[0] = item(5, 1);  // 2 x 3 at columns 0-1, rows 0-2
    struct Row {
        std::int32_t column, row;
        // Ignoring a slot lets an item be put down over the place it is being moved from, where it
        // would otherwise block itself.
        std::optional<std::uint8_t> ignore;
        bool fits;
        const char* what;
    };
    // The grid has eight columns and four rows. At column 7 the staff would need column 8, and
    // from row 2 it would need row 4, so both fail; from row 1 it ends on row 3 and fits.
    const Row rows[] = {
        {7, 0, std::nullopt, false, "a 2 x 3 item at column 7"},
        {6, 0, std::nullopt, true, "at column 6"},
        {1, 0, std::nullopt, false, "over the staff"},
        {0, 0, std::uint8_t(0), true, "over only the ignored item"},
        {2, 1, std::nullopt, true, "beside it"},
        {0, 2, std::nullopt, false, "past the last row"},
        {-1, 0, std::nullopt, false, "a negative column"},
        {0, -1, std::nullopt, false, "a negative row"},
    };
    for (const Row& r : rows) EXPECT_EQ(g.fits(r.column, r.row, 5, 1, r.ignore), r.fits) << r.what;
    // The last cell, column 7 of row 3, has room for nothing larger than 1 x 1, so the fit itself
    // shows the size taken for the unknown kind.
    EXPECT_TRUE(g.fits(7, 3, 200, 1, std::nullopt)) << "an unknown kind counts as 1 x 1";
}

TEST(WindowGeometry, GridPlacesInTheTwoPanelLayout) {
    Open o = two_panel({0, 0, 320, 429}, {320, 0, 640, 429}, 20, {Pane::dock(-3), BAG});
    o.shop = shop_of("trade", {grid(-3, {16, 68}, 4), grid(1, {16, 274}, 4)});
    EXPECT_EQ(docks(o).grid(o.shop->grids[0])->origin.y, 67);
    EXPECT_EQ(docks(o).grid(o.shop->grids[1])->origin.y, 234);
    o.opt->cell = 40;
    // Both trade grids share one panel. The cap of 29 on the cell keeps them within its height,
    // and the scale is the capped cell over the table's 20, not 40 / 20.
    EXPECT_EQ(docks(o).grid(o.shop->grids[1])->origin.y, 270) << "the cell capped at 29";
    EXPECT_FLOAT_EQ(docks(o).grid(o.shop->grids[1])->scale, 29.0f / 20);
    Open store = two_panel({0, 0, 310, 429}, {320, 0, 640, 429}, 30, {BAG, Pane::dock(4)});
    store.shop = shop_of("store", {grid(4, {16, 90}, 4, 204)});
    // The store's eight columns of 30 take 240 of the panel's 320, so 40 is left on either side
    // and the grid starts at 320 + 40 = 360.
    EXPECT_EQ(docks(store).grid(store.shop->grids[0])->origin, glm::vec2(360, 72));
    Open vault = two_panel({0, 0, 288, 429}, {292, 0, 580, 429}, 34, {Pane::dock(2), BAG});
    vault.shop = shop_of("vault", {grid(2, {15, 36})});
    // The offset of the panel showing the vault counts rows: three rows of 34 move the origin up
    // by 102. The clip does not move with it and shows 272 / 34 = 8 rows.
    vault.scroll = {3, 0};
    const Place p = *docks(vault).grid(vault.shop->grids[0]);
    EXPECT_EQ(p.clip, (Rect{8, 39.2f, 8 + 272, 39.2f + 272}));
    EXPECT_NEAR(p.origin.y, 39.2f - 102, EPS);
    EXPECT_EQ(docks(vault).grid(grid(-5, {-175, 36})), std::nullopt) << "no panel shows the extension";
}

TEST(WindowGeometry, PointerAreasEndAboveTheBarAndAtTheirRightEdge) {
    Open o;
    o.inventory = true;
    o.shop = shop_of("shop", {grid(-1, {15, 50})});
    const Docks d = docks(o);  // shop 260-450, inventory 450-640
    struct Row {
        glm::vec2 at;
        bool inv, shop;
    };
    // The left edge of a column belongs to it and the right edge does not, so x = 450 is the
    // inventory's alone and 640 is nobody's. The areas also stop before y = 433, leaving the bar
    // below to its own clicks.
    const Row rows[] = {
        {{500, 432.9f}, true, false}, {{500, 433}, false, false}, {{450, 100}, true, false},
        {{449.99f, 100}, false, true}, {{260, 100}, false, true}, {{259, 100}, false, false},
        {{640, 100}, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(inv_zone(d, r.at), r.inv) << r.at.x << "," << r.at.y;
        EXPECT_EQ(d.in_shop(r.at), r.shop) << r.at.x << "," << r.at.y;
    }
}

TEST(WindowGeometry, ShowingAndHidingTheVaultExtension) {
    Open o;
    o.inventory = true;
    o.shop = shop_of("vault", {grid(2, {15, 36})});
    const Open before = o;
    o.show_ext(false);
    EXPECT_EQ(o, before) << "no extension grid: nothing changes";
    o.expanded = true;
    o.show_ext(true);
    EXPECT_FALSE(o.expanded) << "an empty stash only closes the expanded inventory";
    EXPECT_EQ(o.shop->grids.size(), 1u);

    // Showing the extension moves the grid from the stash into the shop's grids, and hiding it
    // moves it back, so it is in one of the two places and never in both. An item held from it is
    // dropped on the way, since its grid is no longer open.
    o.shop->stash = grid(-5, {-175, 36}, 15, 120);
    o.show_ext(true);
    ASSERT_EQ(o.shop->grids.size(), 2u);
    EXPECT_FALSE(o.shop->stash);
    o.held = Held{-5, 3};
    o.show_ext(false);
    EXPECT_FALSE(o.held) << "the item held from the extension is let go";
    EXPECT_TRUE(o.shop->stash);
    EXPECT_EQ(dock_panes(o), (std::vector<Pane>{Pane::dock(2), Pane::dock(-5)})) << "a parked extension keeps its pane";
    o.shop->name = "shop";
    o.show_ext(true);
    EXPECT_TRUE(o.shop->stash) << "only the vault shows its extension";
}

TEST(WindowGeometry, PanesOfferedAndTheirDefaults) {
    Open o;
    EXPECT_EQ(offered(o, false), (std::vector<Pane>{EQUIP, Pane::of(Pane::Kind::Stats), BAG}));
    EXPECT_EQ(default_panes(o), (std::array<Pane, 2>{EQUIP, BAG}));
    o.shop = shop_of("shop", {grid(-1, {15, 50})});
    // An open shop puts its own pane first and takes the stats out of the offer. The two pack
    // panes come from the second argument, which stands for having extension bags.
    EXPECT_EQ(offered(o, true), (std::vector<Pane>{Pane::dock(-1), EQUIP, BAG, Pane::pack(1), Pane::pack(2)}));
    EXPECT_EQ(default_panes(o), (std::array<Pane, 2>{Pane::dock(-1), BAG}));
    o.shop = shop_of("chaos", {});
    EXPECT_EQ(default_panes(o), (std::array<Pane, 2>{EQUIP, BAG})) << "a shop without grids";
    o.shop = shop_of("market", {});
    // The market is offered a pane although it has no grids, while the chaos shop above, also
    // without grids, falls back to the equipment.
    EXPECT_EQ(dock_panes(o), std::vector<Pane>{Pane::dock(-6)});
    EXPECT_EQ(debug(Pane::dock(-5)), "Dock(-5)");
    EXPECT_EQ(debug(std::array<Pane, 2>{Pane::pack(1), NONE}), "(Pack(1), None)");
}

TEST(WindowGeometry, LeftEdgeOfTheDockedWindows) {
    Open o;
    EXPECT_EQ(o.left_edge(), std::nullopt);
    o.inventory = o.character = true;
    EXPECT_EQ(o.left_edge(), std::optional(260.0f));
    // The left panel starts at 60 but shows nothing, so the edge is that of the first panel with a
    // pane, 352.
    Open two = two_panel({60, 0, 348, 429}, {352, 0, 640, 429}, 34, {NONE, BAG});
    EXPECT_EQ(two.left_edge(), std::optional(352.0f)) << "a None panel does not count";
}

TEST(WindowGeometry, ShopItemUnderThePointAndItsGridRectangle) {
    Open o;
    o.inventory = true;
    o.shop = shop_of("shop", {grid(-1, {15, 50})});
    o.shop->grids[0].items[9] = item(5, 1);  // column 1, row 1 of the shop column at 260
    // Slot 9 is column 1, row 1, as a row has eight cells. The staff there spans x 295 to 335 and
    // y 70 to 130, and the point (334, 129) is just inside its far corner. The answer names the
    // slot the item is stored under, not the cell that was hit.
    EXPECT_EQ(o.grid_at({260 + 15 + 20 + 39, 50 + 20 + 59}), std::optional(Held{-1, 9}));
    EXPECT_EQ(o.grid_at({260 + 15 + 1, 50 + 1}), std::nullopt);
    expect_rect(o.grid_rect(-1), {275, 50, 435, 350}, "the NPC shop's grid");
    EXPECT_FALSE(o.grid_rect(2));
    // The grid is almost empty, so the refusal comes from the kind of shop and not from a lack of
    // room.
    const auto free = free_cell(*o.shop, 14, 3);
    EXPECT_FALSE(free) << "the NPC shop takes nothing";
}

}  // namespace
