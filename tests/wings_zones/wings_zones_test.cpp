// Wings zones: which look blocks fly, the edges of the ice on map 82, and the throttled
// refusal line.
#include "wings_zones/wings_zones.hpp"

#include <gtest/gtest.h>

namespace {

// Tests the wings rules as plain functions, without an app or a map file. This helper builds a
// look with a single worn item, which the first test feeds to the flying rule; the zone tests pass
// the answer in as a bool, and the last one drives the refusal timer with made-up times.
net::WornSet with(std::size_t slot, std::uint8_t group, std::uint16_t index) {
    net::WornSet look{};
    look[slot] = net::Worn{index, group, 0, 0, false};
    return look;
}

TEST(WingsZones, Flies) {
    struct Case {
        std::size_t slot;
        std::uint8_t group;
        std::uint16_t index;
        bool flies;
    };
    // The rows sit on both sides of each range end: in slot 7, group 12 flies for 0 to 6, 36 to
    // 43, 49 to 50 and 130 to 135. The same item in slot 6 or 8 does not.
    const Case rows[] = {
        {7, 12, 0, true}, {7, 12, 6, true}, {7, 12, 7, false}, {7, 12, 35, false},
        {7, 12, 36, true}, {7, 12, 43, true}, {7, 12, 44, false}, {7, 12, 49, true},
        {7, 12, 50, true}, {7, 12, 51, false}, {7, 12, 129, false}, {7, 12, 130, true},
        {7, 12, 135, true}, {7, 12, 136, false}, {7, 13, 30, true}, {7, 13, 3, false},
        {8, 13, 3, true}, {8, 13, 2, false},  // Zizore does not fly
        {8, 12, 0, false}, {6, 12, 0, false},
    };
    for (const auto& c : rows)
        EXPECT_EQ(wings_zones::flies(with(c.slot, c.group, c.index)), c.flies)
            << "slot " << c.slot << " " << int(c.group) << "/" << c.index;
    EXPECT_FALSE(wings_zones::flies(net::WornSet{}));
}

TEST(WingsZones, IceEdges) {
    struct Case {
        std::uint16_t map;
        std::int32_t x, y;
        bool allowed;
    };
    // Blocked tiles are paired with a free neighbour. Other maps and negative tiles are allowed.
    const Case rows[] = {
        {82, 110, 91, false}, {82, 109, 91, true}, {82, 115, 91, false}, {82, 116, 91, true},
        {82, 110, 90, true},
        {82, 92, 105, false}, {82, 91, 105, true},       // a span of two rows
        {82, 112, 113, true}, {82, 108, 113, false},     // the gap in the middle
        {82, 116, 113, false}, {82, 143, 127, false}, {82, 144, 127, true},
        {82, 91, 147, false}, {82, 101, 147, false}, {82, 102, 147, true}, {82, 95, 148, true},
        {81, 110, 91, true}, {83, 110, 100, true}, {0, 110, 100, true},
        {82, -1, -1, true},
    };
    for (const auto& c : rows)
        EXPECT_EQ(wings_zones::allowed(c.map, c.x, c.y, false), c.allowed)
            << c.map << " (" << c.x << ", " << c.y << ")";
}

TEST(WingsZones, FlyingIsAllowedEverywhere) {
    EXPECT_TRUE(wings_zones::allowed(82, 110, 91, true));
    EXPECT_TRUE(wings_zones::allowed(82, 110, 120, true));
}

TEST(WingsZones, RefusalLineAtMostEveryFiveSeconds) {
    wings_zones::Refusals r;
    EXPECT_FALSE(r.take(false, 0.0));
    EXPECT_TRUE(r.take(true, 1.0));
    EXPECT_FALSE(r.take(true, 1.1));
    EXPECT_FALSE(r.take(true, 5.99));
    // A call without a refusal must not restart the wait, so the next one still counts from the
    // line at 1.0.
    EXPECT_FALSE(r.take(false, 7.0));
    EXPECT_TRUE(r.take(true, 6.0));  // exactly 5 s after the last line
    EXPECT_FALSE(r.take(true, 10.5));
    EXPECT_TRUE(r.take(true, 11.0));
}

}  // namespace
