// The corner buttons' geometry and frames: the desktop slots, the phone's finger targets by
// corner scale, the picture row by pointer state, and the tooltip's lines.
#include <gtest/gtest.h>

#include "helper_ui/corner.hpp"

namespace {

using engine::ui::Interaction;

// Index 0 is the settings button, 1 the start/stop button. On phones a target is a square of 48 /
// scale, but at least 18, the width of the desktop slot: 1.6 gives 30, while 4.0 would give 12 and
// is held at 18. Both squares start at the shared edge x 171 and grow away from it, so they never
// overlap.
TEST(Corner, SlotsOnTheDesktopAndFingerTargetsOnPhones) {
    EXPECT_EQ(helper_ui::corner_slot(0), (hud::Virt{153, 0, 171, 13}));
    EXPECT_EQ(helper_ui::corner_slot(1), (hud::Virt{171, 0, 189, 13}));
    struct Case {
        float scale;
        hud::Virt settings, start;
    };
    const Case cases[] = {
        {1.6f, {141, 0, 171, 30}, {171, 0, 201, 30}},
        {1.0f, {123, 0, 171, 48}, {171, 0, 219, 48}},
        {4.0f, {153, 0, 171, 18}, {171, 0, 189, 18}},
        {6.0f, {153, 0, 171, 18}, {171, 0, 189, 18}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper_ui::phone_target(0, c.scale), c.settings) << c.scale;
        EXPECT_EQ(helper_ui::phone_target(1, c.scale), c.start) << c.scale;
    }
}

TEST(Corner, TheFrameFollowsThePointerButNotOnPhonesOrWhileRefused) {
    struct Case {
        Interaction i;
        bool refused, phone;
        std::uint32_t row;
    };
    // Row 1 is for hovering, on the desktop only; row 2 is for a press, on phones too. A refused
    // button stays on row 0 whatever the pointer does.
    const Case cases[] = {
        {Interaction::None, false, false, 0},   {Interaction::Hovered, false, false, 1}, {Interaction::Pressed, false, false, 2},
        {Interaction::Hovered, false, true, 0}, {Interaction::Pressed, false, true, 2},  {Interaction::Pressed, true, false, 0},
        {Interaction::Hovered, true, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(helper_ui::highlight(c.i, c.refused, c.phone), c.row) << int(c.i) << c.refused << c.phone;
}

TEST(Corner, TheTipsNameTheKeys) {
    EXPECT_EQ(helper_ui::tip_lines(0), std::vector<std::string>{"Shift+Z: settings"});
    // The start/stop button lists its own key first, then the settings key. The outer parentheses
    // are needed because the macro would otherwise split its arguments at the comma inside the
    // braces.
    EXPECT_EQ(helper_ui::tip_lines(1), (std::vector<std::string>{"Z: start or stop the helper", "Shift+Z: settings"}));
}

}  // namespace
