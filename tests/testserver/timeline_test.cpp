// The small world's clock: the wall clock since entering until the client reports its own (or
// standing still for a run that will report it), then the client's, whatever the wall clock
// does meanwhile; the frames due at the first report count as one reading; a run's clock steps
// are frames the world takes.
#include "support/server/timeline.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testserver::Timeline;

struct Reading {
    milliseconds wall;   // after entering
    milliseconds clock;  // what the client's clock frame says
};

struct Case {
    const char* what;
    std::vector<Reading> reads;
    milliseconds asked;  // the wall clock after entering
    milliseconds want;
    bool report_coming = false;
};

const Case CASES[] = {
    {"no clock frame: the wall clock", {}, 1200ms, 1200ms},
    {"the first frame: no jump", {{300ms, 9000ms}}, 300ms, 300ms},
    {"the frames due at once when the client comes are one reading", {{300ms, 500ms}, {301ms, 1000ms}, {302ms, 1500ms}}, 302ms,
     300ms},
    {"a later frame moves it by the client's clock, not the wall's", {{300ms, 1500ms}, {5300ms, 2000ms}}, 5300ms, 800ms},
    {"between frames the wall clock moves it no further than the next frame", {{300ms, 1500ms}}, 10300ms, 800ms},
    {"between frames of a client at full speed it keeps to the wall", {{300ms, 1500ms}}, 550ms, 550ms},
    {"a frame that comes late after a stall", {{300ms, 1500ms}, {4000ms, 2000ms}, {4500ms, 2500ms}}, 4600ms, 1400ms},
    {"a run that reports: the time stands till the first report", {}, 5000ms, 0ms, true},
    {"... and counts from it", {{3000ms, 500ms}}, 3200ms, 200ms, true},
    {"... or by the wall after a wait for one that never comes", {}, testserver::WAIT_FOR_REPORT + 1000ms, 1000ms, true},
};

TEST(Timeline, CountsFromEnteringOnTheClientsClockOnceItIsReported) {
    for (const Case& c : CASES) {
        const Timeline::Wall::time_point entered{};
        Timeline t;
        t.enter(entered, c.report_coming);
        for (const Reading& r : c.reads) ASSERT_TRUE(t.read(testserver::clock_frame(r.clock), entered + r.wall)) << c.what;
        EXPECT_EQ(t.now(entered + c.asked), c.want) << c.what;
        EXPECT_EQ(t.follows_client(), !c.reads.empty()) << c.what;
    }
}

TEST(Timeline, EnteringAgainForgetsTheClientsClock) {
    const Timeline::Wall::time_point at{};
    Timeline t;
    t.enter(at);
    ASSERT_TRUE(t.read(testserver::clock_frame(4000ms), at + 100ms));
    t.enter(at + 6000ms);
    EXPECT_FALSE(t.follows_client());
    EXPECT_EQ(t.now(at + 6500ms), 500ms);
}

TEST(Timeline, TakesClockFramesOnly) {
    Timeline t;
    EXPECT_FALSE(t.read({0xC1, 0x04, 0x0E, 0x00}));
    EXPECT_FALSE(t.read({0xC1, 0x05, 0xFF, 0x01, 0x00})) << "cut short";
    EXPECT_FALSE(t.follows_client());
    EXPECT_TRUE(t.read(testserver::clock_frame(500ms)));
}

TEST(Timeline, ARunsStepsSendTheClockFrameAtItsTime) {
    EXPECT_EQ(testserver::clock_steps(1s), "0.5 C1 08 FF 01 F4 01 00 00; 1 C1 08 FF 01 E8 03 00 00");
}

}  // namespace
