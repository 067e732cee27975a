// The right column: the edge measured from the window, the two panels' geometry, the panes
// kept in step with what is open, and older windows closing for new ones.
#include <gtest/gtest.h>

#include "engine/window/window.hpp"
#include "windows/edge.hpp"

namespace {

using namespace windows;

const Pane EQUIP = Pane::of(Pane::Kind::Equip), BAG = Pane::of(Pane::Kind::Bag), STATS = Pane::of(Pane::Kind::Stats),
           NONE = Pane::of(Pane::Kind::None);

TEST(RightEdge, FromTheWindowsWidthAndScale) {
    // The edge is the window's width less the right inset, divided by the scale and rounded: 1024
    // / 1.6 = 640, and (1024 - 40) / 1.6 = 615.
    EXPECT_EQ(edge_at(1024, 0, 1.6f, 0), 640);
    EXPECT_EQ(edge_at(1030, 0, 1.6f, 0), 644) << "643.75 rounds up";
    EXPECT_EQ(edge_at(1024, 40, 1.6f, 0), 615) << "the right inset";
    EXPECT_EQ(edge_at(100, 0, 0, 0), 10000) << "a scale of 0 counts as 0.01";
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(1030, 768);
    // At 1030 x 768 the height sets the scale of 1.6, so the picture is 1024 wide with 3 pixels
    // over on each side: (1030 - 3) / 1.6 = 641.875, rounded to 642.
    EXPECT_EQ(right_edge(w, hud::Display{}), (Edge{642, 0})) << "the screen centred 3 pixels in";
}

TEST(RightEdge, PanelGeometry) {
    const TwoPanel g = panel_geometry(640, 0);
    EXPECT_EQ(g.cell, 34);
    // A panel is eight cells and 16 units wide, 8 x 34 + 16 = 288, and 4 units separate the two.
    // The right panel ends at the edge, and the left one is placed from it.
    EXPECT_EQ(g.panels[1], (Rect{352, 0, 640, 429}));
    EXPECT_EQ(g.panels[0], (Rect{60, 0, 348, 429}));
    EXPECT_EQ(panel_geometry(2000, 0).cell, 43) << "never above 43";
    EXPECT_EQ(panel_geometry(200, 0).cell, 16) << "never below 16";
    EXPECT_EQ(panel_geometry(640, 40).cell, 31) << "the left inset takes room";
}

TEST(RightEdge, TheTwoPanelLayoutIsForTheInventoryAndSomeShops) {
    Open o;
    EXPECT_FALSE(two_panels_fit(o));
    o.inventory = true;
    EXPECT_TRUE(two_panels_fit(o));
    for (const char* name : {"vault", "shop", "store", "purchase", "trade", "chaos", "market"}) {
        o.shop = Shop{};
        o.shop->name = name;
        EXPECT_TRUE(two_panels_fit(o)) << name;
    }
    // The inventory is still open here, so a shop outside the list rules the two-panel layout out
    // even though the inventory alone would allow it.
    o.shop->name = "lottery";
    EXPECT_FALSE(two_panels_fit(o));
}

class Panels : public ::testing::Test {
protected:
    Panels() {
        open.inventory = true;
        open.opt = panel_geometry(640, 0);
    }
    void settle_now(bool packs = false) { settle(open, memory, packs); }
    Open open;
    // The memory lives through all settle_now calls of a test. Settling compares the open windows
    // with what it remembers, which is how it tells a window just opened from one whose pane was
    // replaced.
    Settled memory;
};

TEST_F(Panels, TheFirstFrameStartsFromTheDefaults) {
    settle_now();
    EXPECT_EQ(open.panes, (std::array<Pane, 2>{EQUIP, BAG}));
    EXPECT_TRUE(memory.settled);
}

TEST_F(Panels, OpeningTheCharacterWindowPlacesItsPane) {
    struct Row {
        std::array<Pane, 2> before, after;
    };
    // The stats take the panel that shows the equipment, on whichever side it is, or else the
    // empty one. The bag keeps its place in all three rows.
    for (const Row& r : {Row{{BAG, EQUIP}, {BAG, STATS}}, Row{{EQUIP, BAG}, {STATS, BAG}}, Row{{NONE, BAG}, {STATS, BAG}}}) {
        open.panes = r.before;
        open.character = false;
        memory = {std::nullopt, false, true};
        open.character = true;
        settle_now();
        EXPECT_EQ(open.panes, r.after) << debug(r.before);
        EXPECT_TRUE(open.character);
    }
    open.character = false;
    settle_now();
    EXPECT_EQ(open.panes, (std::array<Pane, 2>{EQUIP, BAG})) << "closing it gives its panel the equipment";
}

TEST_F(Panels, ClosingTheStatsPanelClosesTheCharacterWindow) {
    open.character = true;
    settle_now();
    ASSERT_EQ(open.panes, (std::array<Pane, 2>{STATS, BAG}));
    // Only the panes change here, while the character flag is still set. Since the stats were
    // shown at the last settling, their absence now is read as closing the window, not as a window
    // that still needs a pane.
    open.panes = {EQUIP, BAG};  // a tab replaced it
    settle_now();
    EXPECT_FALSE(open.character);
}

TEST_F(Panels, AShopResetsThePanelsAndClosesTheCharacterWindow) {
    open.character = true;
    settle_now();
    Shop s;
    s.name = "shop";
    s.grids.push_back(Grid{});
    s.grids[0].kind = -1;
    open.shop = s;
    // The offset 9 is cut to 7 and the 2 is left alone. Seven is as far as a grid of 15 rows can
    // move when 8 of them are in view.
    open.scroll = {9, 2};
    settle_now();
    EXPECT_EQ(open.panes, (std::array<Pane, 2>{Pane::dock(-1), BAG}));
    EXPECT_FALSE(open.character);
    EXPECT_EQ(open.scroll, (std::array<std::uint8_t, 2>{7, 2})) << "scroll offsets stop at 7";
}

TEST_F(Panels, PanesMustBeOfferedAndALonePaneStandsRight) {
    open.panes = {Pane::pack(1), EQUIP};
    memory.settled = true;
    // Without extension bags the offer is equipment, stats, bag. Pack(1) is not among them and the
    // equipment already stands on the right, so the stats are the first that can replace it.
    settle_now(false);
    EXPECT_EQ(open.panes, (std::array<Pane, 2>{STATS, EQUIP})) << "no extension bags: the first pane not shown takes its place";
    open.panes = {EQUIP, NONE};
    settle_now();
    EXPECT_EQ(open.panes, (std::array<Pane, 2>{NONE, EQUIP}));
    // The same pane in both panels is a duplicate: the right one stays and the left becomes empty.
    open.panes = {BAG, BAG};
    settle_now();
    EXPECT_EQ(open.panes, (std::array<Pane, 2>{NONE, BAG}));
}

TEST_F(Panels, TheVaultExtensionShowsWhileAPanelShowsIt) {
    Shop s;
    s.name = "vault";
    s.grids.push_back(Grid{});
    s.grids[0].kind = 2;
    // The extension starts parked in the stash. The panes alone decide whether it is shown:
    // choosing Dock(-5) brings it out, and going back to the vault's main grid, Dock(2), parks it
    // again.
    s.stash = Grid{};
    s.stash->kind = -5;
    open.shop = s;
    settle_now();
    EXPECT_FALSE(open.ext_shown());
    open.panes = {Pane::dock(-5), BAG};
    settle_now();
    EXPECT_TRUE(open.ext_shown());
    open.panes = {Pane::dock(2), BAG};
    settle_now();
    EXPECT_FALSE(open.ext_shown());
}

TEST(RightColumn, NewWindowsMakeRoom) {
    Open open;
    ui::Panes panes;
    std::vector<std::string_view> remembered;
    panes.entries.push_back({"guild", {450, 0, 640, 429}, ui::Kind::Side});
    panes.entries.push_back({"party", {450, 0, 640, 429}, ui::Kind::Side});
    // The first step finds both panes new and just remembers them, closing neither. The inventory
    // opened before the second step is what pushes them out, and their names leave the remembered
    // list with them.
    make_room_step(open, panes, remembered);
    EXPECT_EQ(remembered, (std::vector<std::string_view>{"guild", "party"}));
    open.inventory = true;
    make_room_step(open, panes, remembered);
    EXPECT_TRUE(panes.entries.empty()) << "the inventory closes both side panes";
    EXPECT_TRUE(remembered.empty());
    open.expanded = true;
    open.inventory = false;
    // Slot 90 is one of the expanded inventory's slots, 76 to 203, so the held item must be let go
    // once that window closes.
    open.held = Held{0, 90};
    make_room_step(open, panes, remembered);
    EXPECT_FALSE(open.expanded) << "no expanded inventory without the inventory";
    EXPECT_FALSE(open.held);
}

TEST(RightColumn, TheOpenIdsInTheirOrder) {
    Open open;
    open.character = open.inventory = true;
    open.shop = Shop{};
    open.shop->name = "vault";
    ui::Panes panes;
    panes.open("quest", {260, 0}, {190, 429});
    panes.open("friends", {0, 0}, {100, 100});
    // The order is fixed by the kind of window, not by when it was opened. The friends pane at the
    // left of the screen is not part of the column.
    EXPECT_EQ(column_now(open, panes), (std::vector<std::string_view>{"character", "inventory", "vault", "quest"}));
}

}  // namespace
