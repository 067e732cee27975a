// The sample world's timetable: the requests that ask the player in a message box come one
// at a time, each after the last one's box could be answered, so that no two boxes queue up
// over the middle of the screen in the first minute; --still asks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "support/server/sample_options.hpp"

namespace testserver {
namespace {

using std::chrono::milliseconds;

// When the boxes come; the times of 0 (never) left out.
std::vector<milliseconds> box_times(const WorldOptions& o) {
    std::vector<milliseconds> t;
    for (milliseconds at : {o.invite_after, o.friend_request_after, o.trade_after})
        if (at.count() > 0) t.push_back(at);
    std::ranges::sort(t);
    return t;
}

TEST(SampleOptions, MessageBoxesComeOneAtATimeInTheFirstMinute) {
    const std::vector<milliseconds> t = box_times(sample_options(false, false));
    ASSERT_EQ(t.size(), 3u) << "the party invitation, the friend request and the trade request";
    EXPECT_GE(t.front(), std::chrono::seconds(10)) << "the first box waits until the hero has looked around";
    for (std::size_t i = 1; i < t.size(); ++i)
        EXPECT_GE(t[i] - t[i - 1], SAMPLE_BOX_GAP) << "box " << i << " comes while box " << i - 1 << " may still wait";
    EXPECT_LE(t.back(), std::chrono::seconds(60)) << "all of them within the first minute";
}

TEST(SampleOptions, StillAsksNothing) {
    EXPECT_TRUE(box_times(sample_options(true, false)).empty());
    EXPECT_TRUE(box_times(sample_options(true, true)).empty());
}

}  // namespace
}  // namespace testserver
