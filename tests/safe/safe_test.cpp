// Safe areas: seeding from VORN_SAFE and VORN_KEYBOARD, the insets the layout keeps clear
// with and without a split column, the split column's threshold, the eased keyboard height,
// and the values read and written from two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/app/app.hpp"
#include "safe/safe.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/screen/screen.hpp"

namespace safe {
namespace {

using namespace std::chrono_literals;

class Safe : public support::ScreenState {
protected:
    // Builds the plug-in with these two variables (none: unset).
    void build(std::optional<std::string_view> safe, std::optional<std::string_view> keyboard) {
        env::Scoped a("VORN_SAFE", safe), b("VORN_KEYBOARD", keyboard);
        engine::app::App app;
        app.add_plugins(SafePlugin{});
    }
};

TEST_F(Safe, VornSafeGivesTheInsetsAndLogsThem) {
    support::LogCapture log;
    build(" 10, 44 ,30,  34", std::nullopt);
    EXPECT_EQ(insets(), (Insets{30, 44, 30, 34}));  // both sides take the larger
    EXPECT_EQ(controls(), (Insets{0, 44, 0, 0}));
    EXPECT_TRUE(log.has("safe: [10.0, 44.0, 30.0, 34.0] from VORN_SAFE"));
}

TEST_F(Safe, VornSafeNeedsExactlyFourNumbers) {
    struct Case {
        const char* value;
        std::optional<Insets> want;
    };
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
        reset();
        build(c.value, std::nullopt);
        EXPECT_EQ(INSETS.read(), c.want.value_or(Insets{})) << c.value;
    }
}

TEST_F(Safe, VornKeyboardGivesTheKeyboardHeight) {
    build(std::nullopt, " 300\t");
    EXPECT_EQ(KEYBOARD.read(), 300);
    reset();
    build(std::nullopt, "tall");
    EXPECT_EQ(KEYBOARD.read(), 0);
    build(std::nullopt, std::nullopt);
    EXPECT_EQ(INSETS.read(), Insets{});
}

TEST_F(Safe, SplitColumnAddsToTheRightOfBothInsetsAndControls) {
    INSETS.write({10, 44, 30, 34});
    set_split(190);
    EXPECT_EQ(insets(), (Insets{30, 44, 220, 34}));
    EXPECT_EQ(controls(), (Insets{0, 44, 220, 0}));
    set_split(0);
    EXPECT_EQ(controls(), (Insets{0, 44, 0, 0}));
}

TEST_F(Safe, SplitMovesOnlyByMoreThanHalfAPixel) {
    support::LogCapture log;
    set_split(190);
    EXPECT_EQ(log.count("safe: split column 190 wide"), 1);
    set_split(190.4f);
    EXPECT_EQ(SPLIT.read(), 190);
    EXPECT_EQ(log.count("safe: split column"), 1);
    set_split(191);
    EXPECT_EQ(SPLIT.read(), 191);
    EXPECT_TRUE(log.has("safe: split column 191 wide"));
}

TEST_F(Safe, UprightLayoutKeepsNothingClear) {
    INSETS.write({10, 44, 30, 34});
    SPLIT.write(190);
    upright::ON = true;
    EXPECT_EQ(insets(), Insets{});
    EXPECT_EQ(controls(), Insets{});
}

TEST_F(Safe, KeyboardHeightAlongAMovement) {
    struct Case {
        const char* name;
        Move move;
        float t, lead;
        std::optional<float> want;
    };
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
    EXPECT_EQ(keyboard_live(0.05f), std::make_pair(false, 0.0f));
    LIVE.write({true, 250});
    EXPECT_EQ(keyboard_live(0.05f), std::make_pair(true, 250.0f));
    MOVE.write(Move{std::chrono::steady_clock::now() - 250ms, 0, 300, 0.5f});
    auto [live, height] = keyboard_live(0.05f);
    EXPECT_TRUE(live);
    EXPECT_NEAR(height, 293.8f, 1.0f);
    MOVE.write(Move{std::chrono::steady_clock::now() - 2s, 0, 300, 0.5f});
    EXPECT_EQ(keyboard_live(0.05f), std::make_pair(true, 250.0f));
}

TEST_F(Safe, ReadAndWrittenFromTwoThreads) {
    std::atomic<bool> done{false};
    std::thread platform([&] {
        // A platform callback on its own thread: every write keeps the four sides equal.
        for (int i = 0; i < 20000; ++i) {
            float v = float(i % 50);
            INSETS.write({v, v, v, v});
            SPLIT.write(float(i % 3) * 100);
            if (i % 5000 == 0) set_split(float(i / 5000));
            KEYBOARD.write(v);
            LIVE.write({i % 2 == 0, v});
        }
        done = true;
    });
    int reads = 0;
    while (!done || reads < 1000) {
        Insets in = insets();
        EXPECT_EQ(in.left, in.top);     // never a half-written value
        EXPECT_EQ(in.top, in.bottom);
        EXPECT_GE(in.right, in.left);
        Insets c = controls();
        EXPECT_EQ(c.left, 0);
        auto [live, height] = keyboard_live(0.05f);
        EXPECT_GE(height, 0);
        (void)live;
        ++reads;
    }
    platform.join();
}

}  // namespace
}  // namespace safe
