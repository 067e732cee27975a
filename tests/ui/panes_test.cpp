// ui::Panes as a value: opening, raising and closing, the right-hand side column, Escape's
// close_top, hit tests (zoom-aware, top first), make_room and dialog_zoom.
#include <gtest/gtest.h>

#include <array>

#include "support/screen/screen.hpp"
#include "ui/panes.hpp"

namespace ui {
namespace {

using Ids = std::vector<std::string_view>;

class Registry : public support::ScreenState {};

TEST(NpcSides, TheListedIdsAndNoOthers) {
    for (std::string_view id : {"rena", "soldier", "ev_enter", "quest npc", "guildmaster", "siege_guard", "siege_lever",
                                "siege_senior", "siege_trials", "siege_catapult"})
        EXPECT_TRUE(npc_side(id)) << id;
    for (std::string_view id : {"guild", "party", "quest", "Rena", "rena ", "siege", "siege_", ""}) EXPECT_FALSE(npc_side(id)) << id;
}

TEST_F(Registry, OpenRaisesAndReplacesTheRectangle) {
    Panes p;
    p.open("inventory", {450, 0}, {190, 429});
    p.open("trade", {0, 0}, {190, 429});
    p.open("inventory", {10, 20}, {-10, 30});
    EXPECT_EQ(p.ids(), (Ids{"trade", "inventory"}));
    EXPECT_EQ(p.top(), "inventory");
    EXPECT_EQ(p.rect("inventory"), (Rect{0, 20, 10, 50}));
    EXPECT_TRUE(p.close("inventory"));
    EXPECT_FALSE(p.close("inventory"));
    EXPECT_FALSE(p.is_open("inventory"));
    EXPECT_EQ(p.rect("inventory"), std::nullopt);
}

TEST_F(Registry, AWindowOpensWhereItHidesNoOtherWindow) {
    Panes p;
    p.open("trade_prompt", {205, 100}, {230, 132});
    const std::array<Rect, 1> docked{Rect{260, 0, 640, 429}};
    struct Case {
        const char* what;
        glm::vec2 wanted, size;
        std::span<const Rect> taken;
        glm::vec2 spot;
    };
    const std::array<Case, 5> cases{{
        {"clear where it wants", {0, 300}, {150, 100}, {}, {0, 300}},
        {"its own old place does not count", {205, 100}, {230, 132}, {}, {205, 100}},
        {"clear of the window above it", {390, 259}, {250, 170}, {}, {390, 259}},
        {"over the docked column: beside it", {390, 259}, {250, 170}, docked, {10, 250}},
        {"no clear place: where it wants", {100, 100}, {400, 300}, docked, {100, 100}},
    }};
    for (const Case& c : cases) {
        const std::string_view id = c.wanted == glm::vec2{205, 100} ? "trade_prompt" : "friends";
        EXPECT_EQ(p.clear_spot(id, c.wanted, c.size, c.taken), c.spot) << c.what;
    }
    // Over the prompt, the nearest place clear of it.
    EXPECT_EQ(p.clear_spot("friends", {200, 150}, {250, 170}, {}), (glm::vec2{200, 240})) << "below the prompt";
}

TEST_F(Registry, NpcSideWindowTakesTheRightColumn) {
    Panes p;
    p.open("quest", {100, 0}, {190, 429});
    p.side("guild");
    p.side("party");
    p.side("guildmaster");
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.entries[0].id, "quest");  // floating windows stay
    EXPECT_EQ(p.entries[1], (Pane{"guildmaster", Rect{450, 0, 640, 429}, Kind::NpcSide}));
    EXPECT_EQ(p.sides_opened, 3u);
    EXPECT_EQ(p.column_ids(), (Ids{"quest", "guildmaster"}));  // floating "quest" counts
}

TEST_F(Registry, ColumnFollowsItsEdgeAndClosesWhenTooNarrow) {
    Panes p;
    p.side("guild");
    p.open("pet", {0, 0}, {100, 100});
    EXPECT_EQ(p.column_ids(), (Ids{"guild", "pet"}));
    EXPECT_EQ(p.beside(), (Ids{"pet"}));
    p.right_edge = 800;
    EXPECT_TRUE(p.layout());
    EXPECT_EQ(p.rect("guild"), (Rect{610, 0, 800, 429}));
    EXPECT_FALSE(p.layout());
    EXPECT_TRUE(p.span("guild", 250.5f));
    EXPECT_EQ(p.rect("guild"), (Rect{549.5f, 0, 800, 429}));
    p.right_edge = 150;
    EXPECT_TRUE(p.layout());
    EXPECT_FALSE(p.is_open("guild"));
    EXPECT_TRUE(p.is_open("pet"));
}

TEST_F(Registry, ASideWindowWiderThanTheEdgeStartsAtTheScreensLeft) {
    Panes p;
    p.right_edge = 250;
    p.side("helper");
    EXPECT_TRUE(p.span("helper", 292));
    EXPECT_EQ(p.rect("helper"), (Rect{0, 0, 292, 429}));
    p.right_edge = 260;
    EXPECT_FALSE(p.layout()) << "still held at 0";
    EXPECT_EQ(p.rect("helper"), (Rect{0, 0, 292, 429}));
}

TEST_F(Registry, ToggleSide) {
    Panes p;
    EXPECT_TRUE(p.toggle_side("guild"));
    EXPECT_EQ(p.entries.back().kind, Kind::Side);
    EXPECT_FALSE(p.toggle_side("guild"));
    EXPECT_TRUE(p.entries.empty());
}

TEST_F(Registry, EscapeNeverClosesChatRoomsOrTheBugReport) {
    Panes p;
    p.open("chat_win", {0, 0}, {300, 200});
    p.open("bugreport", {0, 0}, {100, 100});
    p.open("chat_room3", {0, 0}, {100, 100});
    display.stay = true;
    touch_build(true);  // the kept upright chat window stays too
    EXPECT_EQ(p.close_top(display), std::nullopt);
    touch_build(false);
    EXPECT_EQ(p.close_top(display), "chat_win");
    p.open("chat_room8", {0, 0}, {100, 100});  // not a chat room: only 0 to 7 are
    EXPECT_EQ(p.close_top(display), "chat_room8");
}

TEST_F(Registry, TopWindowUnderThePointerTakesIt) {
    Panes p;
    p.open("inventory", {100, 100}, {200, 200});
    p.open("trade", {250, 150}, {200, 200});
    EXPECT_EQ(p.under({280, 200}), "trade");
    EXPECT_EQ(p.under({150, 150}), "inventory");
    EXPECT_EQ(p.under({300, 100}), "inventory");  // edges included
    EXPECT_EQ(p.under({50, 50}), std::nullopt);
    EXPECT_TRUE(p.covers({450, 350}));
    EXPECT_FALSE(p.covers({451, 350}));
}

TEST_F(Registry, SmallFloatingDialogsAreHitAtTheirZoomedRectangle) {
    Panes p;
    p.open("ask", {270, 150}, {100, 100});     // centred at (320, 200), 150 x 150 when zoomed
    p.open("wide", {0, 300}, {300, 100});      // too wide to be zoomed
    p.open("sidebar xp", {0, 0}, {100, 50});   // never zoomed
    p.side("guild");
    p.zoom = 1.5f;
    EXPECT_TRUE(p.covers({250, 200}));
    EXPECT_TRUE(p.floating_covers({250, 200}));
    EXPECT_FALSE(p.covers({301, 390}) && !p.rect("wide")->contains({301, 390}));
    EXPECT_FALSE(p.covers({120, 60}));
    EXPECT_FALSE(p.floating_covers({500, 100}));
    EXPECT_TRUE(p.covers({500, 100}));
    p.zoom = 1;
    EXPECT_FALSE(p.covers({250, 200}));
}

// A floating window as wide as the zoom allows is zoomed, one unit wider is not: a point just
// above its rectangle is hit only when it is.
TEST_F(Registry, DialogsUpToTheZoomsWidthAreZoomed) {
    for (const auto& [width, zoomed] : {std::pair{ZOOM_MAX_WIDTH, true}, {ZOOM_MAX_WIDTH + 1, false}}) {
        Panes p;
        p.open("ask", {100, 200}, {width, 100});
        p.zoom = 1.5f;
        EXPECT_TRUE(p.floating_covers({100 + width / 2, 250})) << width;
        EXPECT_EQ(p.floating_covers({100 + width / 2, 190}), zoomed) << width;
    }
}

TEST_F(Registry, DialogZoomKeepsTheDialogOnScreen) {
    DialogZoom z = dialog_zoom({220, 150, 420, 250}, 1.5f);
    EXPECT_FLOAT_EQ(z.factor, 1.5f);
    EXPECT_NEAR(z.pivot.x, 320, 1e-3);
    EXPECT_NEAR(z.pivot.y, 200, 1e-3);
    EXPECT_NEAR(dialog_zoom({220, 50, 420, 350}, 1.5f).factor, 1.3156f, 1e-4);
    EXPECT_FLOAT_EQ(dialog_zoom({220, 50, 420, 350}, 0.5f).factor, 1.0f);  // never below 1
    // A dialog at the left edge is moved right so that its zoomed left edge stays 4 px in.
    z = dialog_zoom({0, 100, 100, 200}, 1.5f);
    EXPECT_NEAR(z.pivot.x + (0 - z.pivot.x) * z.factor, 4, 1e-3);
}

TEST_F(Registry, MakeRoom) {
    struct Case {
        Ids open, added, closes;
    };
    const Case cases[] = {
        {{"character", "inventory", "quest", "pet"}, {"vault"}, {"character", "quest", "pet"}},
        {{"party", "command", "guild", "sidebar"}, {"inventory"}, {"party", "command", "guild"}},
        {{"a", "b", "c", "d"}, {"map"}, {"a", "b", "c", "d"}},  // any other id closes every window
        {{"a", "b", "c", "d"}, {"quest"}, {"a", "b"}},          // no conflict: the earliest close till two are left
        {{"inventory", "character"}, {"pet"}, {"inventory"}},
        {{"shop", "inventory"}, {"shop"}, {}},                    // already open: no conflict
    };
    for (const Case& k : cases) EXPECT_EQ(make_room(k.open, k.added), k.closes) << k.added[0];
    // A new window that is open already is kept while others close around it.
    const Ids open{"inventory", "character", "x1", "x2"};
    EXPECT_EQ(make_room(open, Ids{"character"}), (Ids{"inventory", "x1"}));
}

// Only the sidebar's windows may be dragged into the margins of a wide screen.
TEST(DraggedRect, SidebarWindowsAloneReachTheMargins) {
    struct Case {
        std::string_view id;
        glm::vec2 at;
        float right_edge;
        Rect want;
    };
    const Case cases[] = {
        {"sidebar target", {700, 10}, 800, {610, 10, 800, 110}},
        {"sidebar target", {-300, 10}, 800, {-160, 10, 30, 110}},
        {"sidebar target", {700, 10}, 0, {450, 10, 640, 110}},
        {"chat_win", {700, 10}, 800, {450, 10, 640, 110}},
        {"chat_win", {-300, 500}, 800, {0, 329, 190, 429}},
    };
    for (const Case& c : cases) {
        const Drag d{c.id, {0, 0}, Drag::Mode::Move, {}};
        EXPECT_EQ(dragged_rect(d, {450, 0, 640, 100}, c.at, c.right_edge), c.want) << c.id << " at " << c.at.x;
    }
}

}  // namespace
}  // namespace ui
