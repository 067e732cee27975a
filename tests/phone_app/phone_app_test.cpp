// Phone mode's keys and keyboard state: where the three keys stand and what pushes the Esc
// key, and when the keyboard is wanted up or down with the reason logged.
#include <gtest/gtest.h>

#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "phone_app/plugin.hpp"
#include "support/screen/screen.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"

namespace {


class Keys : public support::ScreenState {
protected:
    engine::window::Window win = window(844, 390);
};

TEST_F(Keys, ThreeKeysOf44PxInTheirCorners) {
    const auto keys = phone_app::placed_keys(win, display, std::nullopt, nullptr);
    for (const ui::Rect& k : keys) {
        EXPECT_FLOAT_EQ(k.x1 - k.x0, 44);
        EXPECT_FLOAT_EQ(k.y1 - k.y0, 44);
    }
    const float ps = std::clamp(390.0f / 402, 0.85f, 1.6f);
    EXPECT_FLOAT_EQ(keys[0].x1, 844 - 14) << "Esc at the top right";
    EXPECT_FLOAT_EQ(keys[0].y0, 12 * ps);
    EXPECT_FLOAT_EQ(keys[1].x0, 14) << "Chat at the left";
    const hud::Transform bar = hud::bar_rest(win, display);
    EXPECT_FLOAT_EQ(keys[1].y1, bar.y + 429 * bar.scale - 14 * ps) << "just above the main bar";
    EXPECT_LT(keys[2].y1, keys[1].y0) << "More above Chat";
}

TEST_F(Keys, OpenPanesPushTheEscKeyLeft) {
    const hud::Transform t = hud::scale(win, display);
    const float right = 844 - 14;
    ui::Panes panes;
    // A window whose left edge stands 100 px left of the key's right edge, in the top rows.
    const float edge = right - 100;
    panes.open("a", ui::Box{(edge - t.x) / t.scale, 0, 200, 100});
    auto keys = phone_app::placed_keys(win, display, std::nullopt, &panes);
    EXPECT_NEAR(keys[0].x1, edge - 6, 0.01f);
    // A second one overlapping the pushed key pushes it past both.
    panes.open("b", ui::Box{(edge - 80 - t.x) / t.scale, 0, 40, 100});
    keys = phone_app::placed_keys(win, display, std::nullopt, &panes);
    EXPECT_NEAR(keys[0].x1, edge - 86, 0.01f);
    // Never left of the corner buttons.
    panes.open("c", ui::Box{-t.x / t.scale, 0, 844 / t.scale, 100});
    keys = phone_app::placed_keys(win, display, std::nullopt, &panes);
    EXPECT_NEAR(keys[0].x1, 207 * t.scale + 50, 0.01f);
}

TEST_F(Keys, TheDockedColumnPushesTheEscKeyLeftAboveTheBarOnly) {
    const hud::Transform t = hud::scale(win, display);
    const auto keys = phone_app::placed_keys(win, display, 450.0f, nullptr);
    EXPECT_NEAR(keys[0].x1, t.x + 450 * t.scale - 6, 0.01f);
    const auto free = phone_app::placed_keys(win, display, std::nullopt, nullptr);
    EXPECT_EQ(keys[1], free[1]) << "the Chat key stays";
    EXPECT_EQ(keys[2], free[2]) << "the More key stays";
}

TEST(Board, TheKeyboardFollowsFieldsReasonsAndTheChatLine) {
    struct Step {
        const char* what;
        phone_app::BoardIn in;
        std::optional<std::string_view> raise, lower;
        bool up;
        std::optional<std::string_view> why;
    };
    using In = phone_app::BoardIn;
    const Step steps[] = {
        {"a field takes the focus", In{false, true, true, false, 0.1f}, {}, {}, true, "field tapped"},
        {"typing on", In{false, true, false, false, 0.1f}, {}, {}, true, std::nullopt},
        {"a tap elsewhere takes the focus", In{false, false, true, false, 0.1f}, {}, {}, false, "tap outside"},
        {"a reason raises it", In{false, false, false, false, 0.1f}, "a name tapped: its whisper", {}, true, "a name tapped: its whisper"},
        {"a second with nothing to type into", In{false, false, false, false, 1.0f}, {}, {}, false, "idle"},
        {"the chat line opens", In{true, false, false, false, 0.1f}, {}, {}, true, "chat line opened"},
        {"a lower reason wins over a raise", In{true, false, false, false, 0.1f}, "x", "a tap on the lines", false, "a tap on the lines"},
        {"the chat line closes", In{false, false, false, false, 0.1f}, {}, {}, false, std::nullopt},
        {"a field takes the focus again", In{false, true, true, false, 0.1f}, {}, {}, true, "field tapped"},
        {"PutAway wins while it types", In{false, true, false, true, 0.1f}, "y", {}, false, "login sent"},
    };
    phone_app::Board board;
    phone_app::Asks asks;
    for (const Step& s : steps) {
        asks.raise = s.raise;
        asks.lower = s.lower;
        const auto why = phone_app::decide(board, asks, s.in);
        EXPECT_EQ(board.up, s.up) << s.what;
        EXPECT_EQ(why, s.why) << s.what;
        EXPECT_FALSE(asks.raise || asks.lower) << s.what << ": the reasons are taken";
    }
}

}  // namespace
