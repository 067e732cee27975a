// The position box's two tap rectangles on desktop-sized and phone touch screens.
#include <gtest/gtest.h>

#include "touch/move_tap.hpp"

namespace {

// Checks that the two tap rectangles share the edge at 107.2 whatever the screen, and that only
// the second one's end follows the corner scale.
TEST(MoveTap, TheBoxSplitsIntoTheMoveListPartAndItsRightEnd) {
    struct Case {
        const char* what;
        std::optional<float> corner;
        float x, end;
    };
    // The phone ends fit 171 - 48 / scale: at 1.5 that is 139.
    const Case cases[] = {
        {"desktop-sized touch screen", std::nullopt, 107.2f, 153},
        {"phone, corner scale 1.5", 1.5f, 107.2f, 139},
        {"phone, corner scale 1", 1.0f, 107.2f, 123},
        {"upright phone, corner scale 2.4", 2.4f, 107.2f, 151},
    };
    for (const Case& c : cases) {
        const auto [moves, end] = touch::move_taps(c.corner);
        EXPECT_EQ(moves, (hud::Virt{0, 0, c.x, 25})) << c.what;
        EXPECT_EQ(end, (hud::Virt{c.x, 0, c.end, 25})) << c.what;
    }
}

}  // namespace
