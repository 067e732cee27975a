// The menu's hit tests: the game menu covers everything, the options window, the Move list and
// the bar's menu their rectangles (edges included), each through its zoom.
#include <gtest/gtest.h>

#include "vocab/menu/cover.hpp"

namespace menu {
namespace {

// The flags of Open run in this order: game menu, options window, Move list, bar's menu. The zooms
// keep their initial values, so rectangles are tested where they stand.
Cover desk(Open open) {
    Cover c;
    c.phone = false;
    c.open = open;
    return c;
}

TEST(Covering, EachOpenOverlayItsRectangle) {
    const struct {
        Open open;
        glm::vec2 at;
        bool covered;
    } cases[] = {
        {{true, false, false, false}, {0, 479}, true},
        {{}, {300, 100}, false},
        {{false, true, false, false}, {225, 5}, true},    // an edge counts
        {{false, true, false, false}, {415, 303}, true},
        {{false, true, false, false}, {415.5f, 303}, false},
        {{false, false, true, false}, {231, 428}, true},
        {{false, false, true, false}, {232, 100}, false},
        {{false, false, false, true}, {528, 304}, true},
        {{false, false, false, true}, {528, 303}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(covering(desk(c.open), c.at), c.covered) << c.at.x << "," << c.at.y;
}

TEST(Covering, ZoomsMoveTheRectangles) {
    Cover c = desk({false, false, true, true});
    // The list grows from (1, 1): its right edge moves from 231 to 1 + 230 * 1.25 = 288.5. The
    // bottom does not move along, since 341.6 * 1.25 = 427 puts it at 428 again, and one unit
    // lower is free.
    c.zooms[MOVE_LIST] = Zoom{true, 1, 1, 1.25f};
    EXPECT_TRUE(covering(c, {1 + 230 * 1.25f, 1 + 341.6f * 1.25f}));
    EXPECT_FALSE(covering(c, {1 + 230 * 1.25f, 1 + 341.6f * 1.25f + 1}));
    // Scaling by 2 about (640, 430) doubles the distance to the unzoomed corner (528, 304): 112
    // becomes 224 and 126 becomes 252.
    c.zooms[BAR_MENU] = Zoom{true, 640, 430, 2};
    EXPECT_TRUE(covering(c, {640 - 224, 430 - 252}));
    c.phone = true;
    c.open = Open{false, true, false, false};
    c.placed = Placement{.x = 100, .y = 50, .v = 400, .h = 300, .o = 20};
    c.zooms[PHONE_OPTIONS] = Zoom{true, 0, 0, 0.5f};
    // The right edge is x + v = 500, and the bottom adds both h and o: 50 + 300 + 20 = 370.
    EXPECT_EQ(opt_rect(c), (std::pair<glm::vec2, glm::vec2>{{100, 50}, {500, 370}}));
    // Half size about the origin brings the corner (500, 370) to (250, 185), which is still
    // covered as an edge.
    EXPECT_TRUE(covering(c, {250, 185}));
    EXPECT_FALSE(covering(c, {251, 185}));
    // The touch is first taken back through the transform: (510 - 10) / 2 = 250 and 370 / 2 = 185,
    // the same corner as above.
    EXPECT_TRUE(covers_touch(c, hud::Transform{2, 10, 0}, {510, 370}));
}

// A placement is used only on the phone and only once it is set. Either condition missing gives
// the fixed desktop rectangle.
TEST(OptRect, DesktopAndWithoutPlacement) {
    Cover c;
    c.phone = true;
    EXPECT_EQ(opt_rect(c), (std::pair<glm::vec2, glm::vec2>{{225, 5}, {415, 303}}));
    c.phone = false;
    c.placed = Placement{.x = 1, .y = 1, .v = 2, .h = 2};
    EXPECT_EQ(opt_rect(c), (std::pair<glm::vec2, glm::vec2>{{225, 5}, {415, 303}}));
}

}  // namespace
}  // namespace menu
