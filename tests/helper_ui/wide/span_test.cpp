// The wide panel's place: both places of the two-panel layout side by side for a table of edges
// and insets (held on screen below an edge of 292), and the system in the window's app: the
// layout logged once per change, the pane widened and narrowed with it, and the panel giving
// way once to the inventory or the character window.
#include <gtest/gtest.h>

#include "helper_ui/wide/span.hpp"
#include "helper_ui/wide/widgets.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper_ui/logged.hpp"
#include "tests/helper_ui/window_app.hpp"

namespace {

TEST(Panel, SpansBothPlacesAndTheirGapAndStaysOnScreen) {
    struct Case {
        float edge, left, x0, x1;
    };
    const Case cases[] = {
        {640, 0, 60, 640},     // n 34, places of 288
        {640, 20, 76, 640},    // the left inset: n 33
        {300, 0, 8, 300},      // the narrowest panel: n 16, 292 wide
        {250, 0, 0, 292},      // it would start at -42: held at 0 with its width
        {1000, 0, 276, 1000},  // the widest: n 43 (43.725 floored), 724 wide
    };
    for (const Case& c : cases) {
        const ui::Rect r = helper_ui::wide::panel(c.edge, c.left);
        EXPECT_EQ(r, (ui::Rect{c.x0, 0, c.x1, 429})) << "edge " << c.edge << " left " << c.left;
    }
    EXPECT_FLOAT_EQ(helper_ui::wide::columns({60, 0, 640, 429}).W, 262.2f) << "the two columns of the 580-wide panel";
}

class WideApp : public helper_ui_test::WindowApp {
protected:
    void SetUp() override {
        WindowApp::SetUp();
        windows::Open o;
        o.edge = 640;
        app.insert_resource(std::move(o));
        w().resource_mut<hud::Display>()->two_panel = true;
    }
    windows::Open& open() { return *w().resource_mut<windows::Open>(); }
    // The right edge as the game windows measure it, for the panel and the pane registry alike.
    void edge_at(float e) {
        open().edge = e;
        w().resource_mut<ui::Panes>()->right_edge = e;
    }
    std::optional<ui::Rect> span() { return ui().span ? std::optional(ui().span->first) : std::nullopt; }
};

TEST_F(WideApp, TheLayoutIsLoggedOnceAndAMovedEdgeMovesThePanelQuietly) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    frame();
    EXPECT_EQ(span(), (ui::Rect{60, 0, 640, 429}));
    EXPECT_TRUE(log.has(logged::helper_ui::WIDE, 60, 640));
    shift_z();
    EXPECT_EQ(panes().rect(helper_ui::PANE), (ui::Rect{60, 0, 640, 429})) << "the pane takes the panel's width";

    edge_at(600);  // n 31: places of 264, the panel 532 wide
    frame();
    EXPECT_EQ(span(), (ui::Rect{68, 0, 600, 429}));
    EXPECT_EQ(panes().rect(helper_ui::PANE), (ui::Rect{68, 0, 600, 429}));
    EXPECT_EQ(log.count(logged::helper_ui::WIDE), 1) << "a moved edge is not a new layout";

    w().resource_mut<hud::Display>()->two_panel = false;
    frame();
    EXPECT_FALSE(ui().span);
    EXPECT_TRUE(log.has(logged::helper_ui::CLASSIC));
    EXPECT_EQ(panes().rect(helper_ui::PANE), (ui::Rect{410, 0, 600, 429})) << "back to a side window of 190";
}

TEST_F(WideApp, BelowAnEdgeOf292ThePanelAndItsPaneStartAtTheScreensLeft) {
    edge_at(250);
    frame();
    shift_z();
    EXPECT_EQ(span(), (ui::Rect{0, 0, 292, 429}));
    EXPECT_EQ(panes().rect(helper_ui::PANE), (ui::Rect{0, 0, 292, 429}));
}

TEST_F(WideApp, TheInventoryOrCharacterWindowClosesThePanelOnceWhenItIsShown) {
    for (bool windows::Open::*shown : {&windows::Open::inventory, &windows::Open::character}) {
        support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
        support::LogCapture log;
        frame();
        shift_z();
        ui().page = helper_ui::Page{helper_ui::Page::Kind::Potion, 0};
        ui().slot = helper_ui::Slot{helper_ui::Slot::Kind::Buff, 1};
        open().*shown = true;
        frame();
        EXPECT_FALSE(panes().is_open(helper_ui::PANE));
        EXPECT_FALSE(ui().page);
        EXPECT_FALSE(ui().slot);
        EXPECT_TRUE(log.has(logged::helper_ui::GIVES_WAY));
        shift_z();
        EXPECT_TRUE(panes().is_open(helper_ui::PANE)) << "opened again beside a window already shown";
        shift_z();
        open().*shown = false;
        frame();
    }
}

TEST_F(WideApp, NothingHappensBeforeTheGameWindowsHaveAnEdge) {
    edge_at(0);
    frame();
    shift_z();
    EXPECT_FALSE(ui().span);
    EXPECT_EQ(panes().rect(helper_ui::PANE)->width(), 190);
}

}  // namespace
