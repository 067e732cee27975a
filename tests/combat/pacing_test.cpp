// The token bucket of attack and cast requests and the swing watch that bars a target which
// never answers.
#include <gtest/gtest.h>

#include "combat/pacing.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/combat/logged.hpp"

namespace {

using namespace logged::combat;

TEST(Tokens, ATokenIsWorthTheSpeedsIntervalWithAFloor) {
    struct Row {
        std::uint16_t speed;
        float ms;
    };
    // The rows fit 495 ms less 1.32 ms for each point of speed. Speed 325 gives 495 - 429 = 66,
    // just the floor, so 1000 shows that faster characters gain nothing more.
    constexpr Row ROWS[] = {{0, 495}, {100, 363}, {325, 66}, {1000, 66}};
    for (const Row& r : ROWS) EXPECT_NEAR(combat::Tokens::interval(r.speed) * 1000.0f, r.ms, 0.01f) << r.speed;
}

TEST(Tokens, TwoUnansweredRequestsHoldTheNextUntilAnAnswer) {
    support::LogCapture log;
    combat::Tokens t;
    // The take at 100 s sees a long pause and finds tokens enough, so the third refusal can only
    // come from the two unanswered requests.
    t.last = 0;
    EXPECT_TRUE(t.take(0, 100));
    EXPECT_TRUE(t.take(0, 100));
    EXPECT_FALSE(t.take(0, 100)) << "two unanswered: held, though tokens are left";
    EXPECT_EQ(t.held_since, 100.0f);
    EXPECT_FALSE(t.take(0, 101));
    EXPECT_EQ(log.count(HOLDING, 2), 1) << "said once per hold";
    EXPECT_EQ(t.count, 2u);
    t.answered();
    EXPECT_FALSE(t.held_since);
    EXPECT_TRUE(t.sent.empty());
    EXPECT_EQ(t.count, 0u);
    EXPECT_TRUE(t.take(0, 101));
}

TEST(Tokens, TheBucketRefillsUpToFourAndForgetsOldRequests) {
    combat::Tokens t;
    EXPECT_TRUE(t.take(0, 1000)) << "a long pause fills the bucket";
    EXPECT_FLOAT_EQ(t.tokens, 3.0f) << "four at most, one taken";
    t.sent.clear();
    // Clearing sent before each take keeps the hold out of the way, so the three tokens left are
    // spent at one instant and the refusal below is the bucket's own.
    for (int i = 0; i < 3; ++i) {
        t.sent.clear();
        EXPECT_TRUE(t.take(0, 1000)) << i;
    }
    t.sent.clear();
    EXPECT_FALSE(t.take(0, 1000)) << "the bucket is empty";
    // Half a second is worth 0.5 / 0.495, just over one token.
    EXPECT_TRUE(t.take(0, 1000.5f)) << "one token of 495 ms came back";
    // Requests sent 5 s ago or more no longer hold.
    combat::Tokens old;
    // At 14.9 these are 4.9 s and 4.4 s old and both still hold; at 15.6 they are 5.6 s and 5.1 s
    // old and neither does.
    old.sent = {10.0f, 10.5f};
    EXPECT_FALSE(old.take(0, 14.9f));
    old.held_since.reset();
    EXPECT_TRUE(old.take(0, 15.6f));
}

TEST(Stuck, TheEighthSwingWithoutAHitBarsTheTarget) {
    combat::Stuck s;
    // Bars are kept as end times: at 100 s the one ending at 50 is over and the one ending at 200
    // is not. The new bar on 9 ends at 100 + 30 = 130.
    s.barred = {{3, 50.0f}, {4, 200.0f}};
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(s.swing(9, 100)) << i;
    EXPECT_EQ(s.swings[9], 7u);
    EXPECT_TRUE(s.swing(9, 100));
    EXPECT_FALSE(s.swings.contains(9)) << "the count starts anew";
    EXPECT_EQ(s.barred.at(9), 130.0f);
    EXPECT_FALSE(s.barred.contains(3)) << "an expired bar is dropped";
    EXPECT_TRUE(s.barred.contains(4));
    EXPECT_FALSE(s.swing(9, 101)) << "a new swing counts from one";
}

}  // namespace
