// The Pick pad beside the docked column and the under-a-window test.
#include <gtest/gtest.h>

#include <vector>

#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "touch/table.hpp"
#include "touch/placed.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/windows/windows.hpp"

namespace {

using namespace touch;
using Kind = Pad::Kind;

// Tests how pads and fingers relate to windows and interface nodes, by calling plain functions on
// hand-built values. The Placed tests compare a pad's position with its own spot from spot_in,
// since a docked window may move the Pick pad first left of its column and then, if a potion pad
// is too close, above the chat key. The later tests answer three questions about a point: whether
// a window lies there, whether a button takes it, and whether it should snap to a nearby button's
// centre. Expected pad positions are derived from the layout functions, so they follow a change of
// layout.
engine::window::Window window_of(float w, float h) {
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(w, h);
    return win;
}

// The Placed tests need the touch layout; the under-a-window test uses a plain Display instead, to
// get an identity transform.
hud::Display touched() {
    hud::Display d;
    d.touch = true;
    return d;
}

TEST(Placed, OnlyThePickPadMovesAndOnlyForDockedWindows) {
    const engine::window::Window win = window_of(800, 402);
    const hud::Display d = touched();
    windows::Open closed, inv;
    inv.inventory = true;
    for (Pad p : PADS) {
        // A null Open and one with nothing open must give the same answer, so a caller without
        // window state still gets the pad's own spot.
        EXPECT_EQ(placed(win, d, p, nullptr), spot_in(p, win, d));
        EXPECT_EQ(placed(win, d, p, &closed), spot_in(p, win, d));
        // The Pick pad is left out here because the inventory may move it; the next two tests
        // cover where it goes.
        if (p.kind != Kind::Pick) {
            EXPECT_EQ(placed(win, d, p, &inv), spot_in(p, win, d));
        }
    }
}

TEST(Placed, ThePickPadStepsLeftOfTheInventoryColumn) {
    const engine::window::Window win = window_of(800, 402);
    const hud::Display d = touched();
    windows::Open open;
    open.inventory = true;
    const hud::Transform m = hud::scale(win, d);
    // left_edge is in HUD units while pads are placed in window pixels, so the edge has to go
    // through the HUD transform before the two are compared.
    const float column = m.x + *open.left_edge() * m.scale;
    const glm::vec2 spot = spot_in({Kind::Pick}, win, d), at = placed(win, d, {Kind::Pick}, &open);
    // If the pad did not reach the column at its own spot it would have no reason to move, and the
    // checks below would prove nothing.
    ASSERT_GT(spot.x + 22, column) << "the fixture needs the pad under the column";
    EXPECT_FLOAT_EQ(at.x + 22 + 10, column) << "radius 22 and a gap of 10 at scale 1";
    EXPECT_EQ(at.y, spot.y);
}

TEST(Placed, ThePickPadGoesAboveTheChatKeyWhenThePotionsAreInTheWay) {
    const engine::window::Window win = window_of(800, 402);
    const hud::Display d = touched();
    const ui::Rect chat = phone_app::placed_keys(win, d, std::nullopt, nullptr)[phone_app::CHAT];
    // The right rim of the second potion pad, which is what the Pick pad runs into when it steps
    // left.
    const float potion_rim = spot_in({Kind::Potion, 1}, win, d).x + 22;
    windows::Open open;
    open.inventory = true;
    // Column right edges 290 and 280 leave 10.5 and 2.6 px between the moved pad and the potion.
    open.edge = 290;
    const glm::vec2 beside = placed(win, d, {Kind::Pick}, &open);
    // Beside the column is accepted while at least 8 px stay free between the two rims: 10.5
    // passes here, and the 2.6 of the narrower case below does not.
    EXPECT_GE(beside.x - 22 - potion_rim, 8);
    EXPECT_EQ(beside.y, spot_in({Kind::Pick}, win, d).y);
    open.edge = 280;
    const glm::vec2 above = placed(win, d, {Kind::Pick}, &open);
    // The fallback is centred on the chat key, with the pad's lower rim 8 px above the key's top
    // edge.
    EXPECT_FLOAT_EQ(above.x, (chat.x0 + chat.x1) / 2);
    EXPECT_FLOAT_EQ(above.y + 22 + 8, chat.y0);
}

TEST(UnderWindow, TheColumnThePanesAndTheMenu) {
    const engine::window::Window win = window_of(640, 480);  // virtual = logical
    hud::Display d;
    const hud::Transform m = hud::scale(win, d);
    // The points in the table are window pixels and the column is in HUD units; they can be mixed
    // only while this transform is the identity.
    ASSERT_EQ(m, (hud::Transform{1, 0, 0}));
    windows::Open inv;
    inv.inventory = true;  // column from x 450
    ui::Panes panes;
    // The rectangle is left, top, right, bottom, and its border counts as inside: (120, 120) is
    // under the pane.
    panes.entries.push_back({"quest", {20, 20, 120, 120}});
    // The quiet cover has no menu open. The other beats the rest, covering even (300, 460) on the
    // main bar, where the inventory column does not count.
    menu::Cover quiet, game_menu;
    game_menu.open.menu = true;
    struct Case {
        const char* what;
        const windows::Open* open;
        // May be null, which reads as no menu; open is dereferenced below and must be set.
        const menu::Cover* cover;
        glm::vec2 p;
        bool under;
    };
    const windows::Open none;
    const Case cases[] = {
        {"in the column", &inv, &quiet, {500, 100}, true},
        {"on the column's left edge", &inv, &quiet, {450, 100}, true},
        {"just left of the column", &inv, &quiet, {449, 100}, false},
        {"column, on the main bar", &inv, &quiet, {500, 429}, false},
        {"no column", &none, &quiet, {500, 100}, false},
        {"in the pane", &none, &quiet, {60, 60}, true},
        {"pane's rim", &none, &quiet, {120, 120}, true},
        {"beside the pane", &none, &quiet, {130, 60}, false},
        {"game menu covers all", &none, &game_menu, {300, 460}, true},
        {"no menu state", &none, nullptr, {300, 300}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(under_window(win, d, *c.open, panes, c.cover, c.p), c.under) << c.what;
}

}  // namespace

namespace {

TEST(OnButton, TheTopmostShownNodeDecides) {
    using touch::UiNode;
    // The fields are corner, size, stacking number, shown, button, and blocks the pointer. A
    // button decides for itself even though its blocking flag is off.
    const UiNode button{{0, 0}, {100, 100}, 1, true, true, false};
    const UiNode panel{{0, 0}, {100, 100}, 2, true, false, true};
    const UiNode glass{{0, 0}, {100, 100}, 3, true, false, false};  // lets the pointer through
    const UiNode hidden_panel{{0, 0}, {100, 100}, 4, false, false, true};
    struct Case {
        const char* what;
        std::vector<UiNode> nodes;
        glm::vec2 p;
        bool on;
    };
    // The search goes down from the top and stops at the first shown node that is a button or
    // blocks. Panel 2 therefore hides button 1, while glass 3 and the hidden panel 4 are passed
    // over and the button is found.
    const Case cases[] = {
        {"a button", {button}, {50, 50}, true},
        {"beside it", {button}, {150, 50}, false},
        {"a blocking panel over it", {button, panel}, {50, 50}, false},
        {"a passing node over it", {button, glass}, {50, 50}, true},
        {"a hidden panel over it", {button, hidden_panel}, {50, 50}, true},
        {"nothing", {}, {50, 50}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(touch::on_button(c.nodes, c.p), c.on) << c.what;
}

}  // namespace

namespace {

TEST(SnapTo, AFingerBesideASmallButtonOfItsWindowLandsOnItsCentre) {
    using touch::UiNode;
    // The zone reaches 18 px to each side of the centre and 19 px up and down. (125, 124) is 15
    // and 14 away and snaps; (129, 110) is 19 away across and (110, 130) is 20 away down, so
    // neither does.
    const UiNode small{{100, 100}, {20, 20}, 1, true, true, false};  // centre 110,110, zone 36 x 38
    // Its zone overlaps the first one's: (127, 110) is 17 from centre 110 but 13 from centre 140,
    // so this button wins.
    const UiNode other{{130, 100}, {20, 20}, 1, true, true, false};  // centre 140,110
    const UiNode wide{{100, 200}, {80, 40}, 1, true, true, false};   // big enough for a finger
    const UiNode label{{100, 100}, {20, 20}, 1, true, false, false};  // not a button
    const UiNode gone{{100, 100}, {20, 20}, 1, false, true, false};
    // The bounds of the window the finger is in. The last case starts them at x 200, which leaves
    // the small button outside, so it cannot pull the finger in.
    const glm::vec2 lo{0, 0}, hi{400, 400};
    struct Case {
        const char* what;
        std::vector<UiNode> nodes;
        glm::vec2 p, lo, hi;
        std::optional<glm::vec2> to;
    };
    const Case cases[] = {
        {"inside the zone, off the button", {small}, {125, 124}, lo, hi, glm::vec2(110, 110)},
        {"past the zone's width", {small}, {129, 110}, lo, hi, std::nullopt},
        {"past the zone's height", {small}, {110, 130}, lo, hi, std::nullopt},
        {"in two zones: the nearer", {small, other}, {127, 110}, lo, hi, glm::vec2(140, 110)},
        {"a wide button does not snap", {wide}, {140, 245}, lo, hi, std::nullopt},
        {"a label does not snap", {label}, {125, 110}, lo, hi, std::nullopt},
        {"a hidden button does not snap", {gone}, {125, 110}, lo, hi, std::nullopt},
        {"a button of another window", {small}, {125, 110}, {200, 0}, hi, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(touch::snap_to(c.nodes, c.p, c.lo, c.hi), c.to) << c.what;
}

}  // namespace
