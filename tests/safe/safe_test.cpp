// Safe areas: seeding from VORN_SAFE and VORN_KEYBOARD, the insets the layout keeps clear
// with and without a split column, the split column's threshold and the eased keyboard height.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "safe/plugin.hpp"
#include "safe/safe.hpp"
#include "support/screen/screen.hpp"

namespace safe {
namespace {

using namespace std::chrono_literals;

// Tests work in two ways: through build, which runs the real plug-in in an App of its own, or by
// writing to areas, which the free functions then read. The two do not share state.
class Safe : public support::ScreenState {
protected:
    // Builds the plug-in with these two variables (none: unset); the safe areas it seeded.
    static Areas build(std::optional<std::string_view> safe, std::optional<std::string_view> keyboard) {
        // Both variables are set or unset together, so a value from the outer environment cannot
        // slip into a test. They must stay in force until the plug-in has been added.
        env::Scoped a("VORN_SAFE", safe), b("VORN_KEYBOARD", keyboard);
        engine::app::App app;
        app.add_plugins(SafePlugin{});
        // The areas are returned by value because the App that owns them ends with this function.
        return app.world().resource<hud::Display>().safe;
    }
    // This refers to the fixture's display, so a write here changes the display itself.
    Areas& areas = display.safe;
};

// The order is left, top, right, bottom. Left 10 and right 30 both become 30, while controls keep
// only the top clear as long as there is no split column.
TEST_F(Safe, VornSafeGivesTheInsetsAndLogsThem) {
    const Areas seeded = build(" 10, 44 ,30,  34", std::nullopt);
    EXPECT_EQ(insets(seeded, false), (Insets{30, 44, 30, 34}));  // both sides take the larger
    EXPECT_EQ(controls(seeded, false), (Insets{0, 44, 0, 0}));
}

TEST_F(Safe, VornSafeNeedsExactlyFourNumbers) {
    struct Case {
        const char* value;
        std::optional<Insets> want;
    };
    // The text is cut at commas, pieces that are not numbers are dropped, and only then must four
    // remain. So "10,44,x,30,34" works although it has five pieces, and "10,44,x,34" fails
    // although it has four.
    const Case cases[] = {
        {"10,44,30", std::nullopt},
        {"10,44,x,34", std::nullopt},         // three numbers are left
        {"10,44,x,30,34", Insets{10, 44, 30, 34}},  // non-numbers are dropped first
        {"+1.5, 2, 3, 4", Insets{1.5f, 2, 3, 4}},
        {"1,2,3,4,5", std::nullopt},
        {"", std::nullopt},
        {"nan,1,2,3", std::nullopt},  // not a length: it would poison every transform
        {"1,2,3,inf", std::nullopt},
        {"1 2,3,4,5", std::nullopt},  // "1 2" is no number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internal::parse_insets(c.value), c.want) << c.value;
        // A refused value leaves the plug-in's insets at zero.
        EXPECT_EQ(build(c.value, std::nullopt).insets, c.want.value_or(Insets{})) << c.value;
    }
}

// Blanks around the number are ignored, and a word gives height 0, the same as no keyboard.
TEST_F(Safe, VornKeyboardGivesTheKeyboardHeight) {
    EXPECT_EQ(build(std::nullopt, " 300\t").keyboard, 300);
    EXPECT_EQ(build(std::nullopt, "tall").keyboard, 0);
    EXPECT_EQ(build(std::nullopt, std::nullopt).insets, Insets{});
}

TEST_F(Safe, SplitColumnAddsToTheRightOfBothInsetsAndControls) {
    areas.insets = {10, 44, 30, 34};
    set_split(areas, 190);
    EXPECT_EQ(insets(areas, false), (Insets{30, 44, 220, 34}));
    // With a split, controls also take in the right inset: 30 + 190 = 220. Without one their right
    // side is 0, not 30.
    EXPECT_EQ(controls(areas, false), (Insets{0, 44, 220, 0}));
    set_split(areas, 0);
    EXPECT_EQ(controls(areas, false), (Insets{0, 44, 0, 0}));
}

// The new width is compared with the stored one: 190.4 is 0.4 away and is ignored, 191 is 1 away
// and is taken.
TEST_F(Safe, SplitMovesOnlyByMoreThanHalfAPixel) {
    set_split(areas, 190);
    set_split(areas, 190.4f);
    EXPECT_EQ(areas.split, 190);
    set_split(areas, 191);
    EXPECT_EQ(areas.split, 191);
}

// Insets and split are both set, so the zeros come from the upright flag alone.
TEST_F(Safe, UprightLayoutKeepsNothingClear) {
    areas.insets = {10, 44, 30, 34};
    areas.split = 190;
    EXPECT_EQ(insets(areas, true), Insets{});
    EXPECT_EQ(controls(areas, true), Insets{});
}

TEST_F(Safe, KeyboardHeightAlongAMovement) {
    struct Case {
        const char* name;
        Move move;
        float t, lead;
        std::optional<float> want;
    };
    // Times are in seconds. The first case looks 0.05 ahead of 0.25, and 0.3 of 0.5 is progress
    // 0.6. In the second only 0.02 has passed, so the lead is cut to 0.02 and the progress is
    // 0.08. Once the time reaches the duration there is no height, which also covers a duration of
    // 0.
    const Case cases[] = {
        {"opening at progress 0.6", {{}, 0, 300, 0.5f}, 0.25f, 0.05f, 293.786f},
        {"opening looks ahead no further than it has run", {{}, 0, 300, 0.5f}, 0.02f, 0.05f, 87.225f},
        {"closing halfway", {{}, 300, 0, 0.5f}, 0.2f, 0.05f, 12.764f},
        {"closing overshoot is capped", {{}, 300, 0, 0.5f}, 0.25f, 0.05f, 0.0f},
        {"over", {{}, 0, 300, 0.5f}, 0.5f, 0.05f, std::nullopt},
        {"no duration", {{}, 0, 300, 0}, 0, 0.05f, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> got = internal::moving_height(c.move, c.t, c.lead);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.want, 0.01f) << c.name;
        }
    }
}

TEST_F(Safe, KeyboardLiveFollowsTheMovementThenTheSettledState) {
    EXPECT_EQ(keyboard_live(areas, 0.05f), std::make_pair(false, 0.0f));
    areas.live = {true, 250};
    EXPECT_EQ(keyboard_live(areas, 0.05f), std::make_pair(true, 250.0f));
    // This is the movement of the first case above, a quarter second in. The wider tolerance
    // allows for the real time that passes before the call.
    areas.move = Move{std::chrono::steady_clock::now() - 250ms, 0, 300, 0.5f};
    auto [live, height] = keyboard_live(areas, 0.05f);
    EXPECT_TRUE(live);
    EXPECT_NEAR(height, 293.8f, 1.0f);
    // The movement is still set but long over, so the settled 250 counts again and not the
    // movement's target of 300.
    areas.move = Move{std::chrono::steady_clock::now() - 2s, 0, 300, 0.5f};
    EXPECT_EQ(keyboard_live(areas, 0.05f), std::make_pair(true, 250.0f));
}

}  // namespace
}  // namespace safe
