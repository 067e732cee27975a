// The head bars' numbers: the experience line's share of the level (with the steeper
// thresholds past level 255), the life and mana fills, and when the bars show.
#include <gtest/gtest.h>

#include "touch_hud/head.hpp"

namespace {

TEST(Head, TheExperienceLineShowsTheShareOfTheLevelNeverQuiteFull) {
    EXPECT_EQ(touch_hud::threshold(255), 10LL * 264 * 65025);
    EXPECT_EQ(touch_hud::threshold(256), 10LL * 265 * 65536 + 1000LL * 1 * 10);
    struct Case {
        std::uint16_t level;
        std::uint64_t experience;
        float percent;
    };
    const Case cases[] = {
        {1, 50, 50},        // T(0) = 0, T(1) = 100
        {1, 100, 99.99f},   // the next threshold reached: never full
        {1, 0, 0},
        {0, 0, 0},          // level 0: T(0) to T(0), no span
        {2, 50, 0},         // below the level's own threshold: nothing, not negative
        {256, std::uint64_t(touch_hud::threshold(255) + (touch_hud::threshold(256) - touch_hud::threshold(255)) / 4), 25},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(touch_hud::xp_percent(c.level, c.experience), c.percent, 0.01f) << c.level << " " << c.experience;
}

TEST(Head, FillsAreCappedAndEmptyWithoutAMaximum) {
    struct Case {
        std::uint32_t current, maximum;
        float percent;
    };
    const Case cases[] = {{50, 200, 25}, {300, 200, 100}, {10, 0, 0}, {0, 0, 0}, {4000000000u, 4000000000u, 100}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(touch_hud::fill_percent(c.current, c.maximum), c.percent) << c.current;
}

TEST(Head, TheBarsShowOnceTheBarIsMoreThanHalfWayAway) {
    struct Case {
        bool playing, touch_class;
        float slid;
        bool shown;
    };
    const Case cases[] = {{true, true, 0, false}, {true, true, 0.49f, false}, {true, true, 0.6f, true},
                          {true, true, 1, true},  {false, true, 1, false},    {true, false, 1, false}};
    for (const Case& c : cases) EXPECT_EQ(touch_hud::head_shown(c.playing, c.touch_class, c.slid), c.shown) << c.slid;
}

TEST(Head, TheViewLeavesOutTheSplitColumn) {
    hud::Display d;
    EXPECT_EQ(touch_hud::view_size(800, 400, d), glm::vec2(800, 400));
    d.safe.split = 200;
    d.safe.insets.left = 10;
    d.safe.insets.right = 30;
    EXPECT_EQ(touch_hud::view_size(800, 400, d), glm::vec2(570, 400));
    d.upright = true;
    EXPECT_EQ(touch_hud::view_size(400, 800, d), glm::vec2(400, 225)) << "upright: the top strip, round(400 x 0.5625)";
}

}  // namespace
