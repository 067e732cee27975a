// The strip's place for a dock, docking a dropped strip, panel homes and snapping.
#include <gtest/gtest.h>

#include "hud/extras.hpp"
#include "sidebar/sidebar.hpp"

namespace {

using sidebar::Dock;

// A frame with no HUD column set: members counts the party cards, and left_edge is where the
// leftmost window begins, if one is open.
sidebar::Frame desk(std::size_t members = 0, std::optional<float> left_edge = std::nullopt) {
    sidebar::Frame f;
    f.members = members;
    f.left_edge = left_edge;
    return f;
}

TEST(Geometry, HomeStripAndTracker) {
    const auto f = desk();
    const auto g = sidebar::layout(f, std::nullopt);
    EXPECT_EQ(g.strip, (ui::Rect{616, 34, 640, 100}));
    // A panel is 190 wide and stands 2 left of the strip: 616 - 190 - 2 = 424.
    EXPECT_EQ(sidebar::home(f, g, 330), (glm::vec2{424, 34}));
    // Three cards of 24 from y 14 end at 86, and the strip starts 6 below them, at 92.
    EXPECT_EQ(sidebar::layout(desk(3), std::nullopt).strip.y0, 92);
    const auto beside = sidebar::layout(desk(3, 450.0f), std::nullopt);
    EXPECT_EQ(beside.strip.x1, 450);
    EXPECT_EQ(beside.party_list, (ui::Rect{371, 14, 450, 86}));
    // Beside the Grand Market and the bag the cards stand low and small; the strip below them.
    const auto market = sidebar::layout(desk(2, 70.0f), std::nullopt);
    // The low cards are 21 high: 66 + 2 * 21 = 108, and 6 more gives the strip's 114.
    EXPECT_EQ(market.party_list->y0, 66);
    EXPECT_EQ(market.strip, (ui::Rect{46, 114, 70, 180}));
}

// Strict comparisons: rectangles that only share an edge do not overlap.
bool overlap(const ui::Rect& a, const ui::Rect& b) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

TEST(Geometry, TheStripAtHomeKeepsOffTheTopLeftColumn) {
    // The Grand Market's left edge at 70 pushes the strip to the screen's left edge, where the
    // HUD's column holds the pet frames under the ammunition line.
    struct Case {
        const char* what;
        std::size_t members;
        std::optional<float> left_edge;
        bool ammo;
        std::size_t lines;
        ui::Rect want;
    };
    // The strip keeps 6 below the column: the arrows end at 39, so it starts at 45. An empty
    // column leaves it at 34, and so does a pet while the strip stands at the right edge.
    const Case cases[] = {
        {"no window", 0, std::nullopt, false, 1, {616, 34, 640, 100}},
        {"the market, an empty column", 0, 70.0f, false, 0, {46, 34, 70, 100}},
        {"the market, a pet", 0, 70.0f, false, 1, {46, 55, 70, 121}},
        {"the market, arrows", 0, 70.0f, true, 0, {46, 45, 70, 111}},
        {"the market, arrows and a pet", 0, 70.0f, true, 1, {46, 70, 70, 136}},
        {"the market, a party and a pet: below the cards, below the buff row", 2, 70.0f, false, 1, {46, 138, 70, 204}},
    };
    for (const Case& c : cases) {
        sidebar::Frame f = desk(c.members, c.left_edge);
        // The bottom comes from the HUD's own functions, as do the frames checked below, so a
        // change of the column's layout shows up here.
        f.corner = hud::column_bottom(c.ammo, c.lines);
        const ui::Rect strip = sidebar::layout(f, std::nullopt).strip;
        EXPECT_EQ(strip, c.want) << c.what;
        for (std::size_t k = 0; k < c.lines; ++k) {
            const hud::Virt v = hud::column_line(c.ammo, k);
            EXPECT_FALSE(overlap(strip, {v.left, v.top, v.right, v.bottom})) << c.what << ": frame " << k;
        }
        if (c.ammo) {
            EXPECT_FALSE(overlap(strip, {2, 26, hud::COLUMN_RIGHT, 39})) << c.what << ": the arrows";
        }
    }
    // Where the player docked it, it stays.
    sidebar::Frame pet = desk(0, 70.0f);
    // Undocked, this pet would push the strip down to 55, as in the table above; the dock's 34
    // must win.
    pet.corner = hud::column_bottom(false, 1);
    EXPECT_EQ(sidebar::layout(pet, Dock{{0, 34}, false, false, false}).strip, (ui::Rect{0, 34, 24, 100}));
}

TEST(Geometry, DockingADroppedStrip) {
    const ui::Rect area{0, 0, 640, 429};
    struct Case {
        glm::vec2 at;
        std::optional<Dock> want;
    };
    // The strip is 24 by 66. Dropped at y 300 it lies in the lower half, so its offset counts from
    // the bottom: 429 - 300 - 66 = 63. Near the top it turns into a row, and a drop 4 away from
    // its home at 616, 34 gives no dock.
    const Case cases[] = {
        {{10, 150}, Dock{{0, 150}, false, false, false}},
        {{10, 300}, Dock{{0, 63}, false, true, false}},
        {{200, 8}, Dock{{200, 0}, false, false, true}},
        {{616, 30}, std::nullopt},
        {{616, 50}, Dock{{0, 50}, true, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(sidebar::dock_at(area, c.at), c.want) << c.at.x << "," << c.at.y;
    // A row along the top opens its panel below it.
    const auto f = desk();
    // The row is 24 high, and the panel keeps the same gap of 2, which gives 26.
    const auto g = sidebar::layout(f, Dock{{200, 0}, false, false, true});
    EXPECT_EQ(sidebar::home(f, g, 330).y, 26);
}

// Each axis snaps alone and the size is kept. The first panel's right edge goes from 630 to 640,
// so x is 640 - 190 = 450. The last one's bottom goes from 422 to 429, so y is 429 - 212 = 217.
TEST(Geometry, ADroppedPanelSnaps) {
    EXPECT_EQ(sidebar::snap({440, 5, 630, 335}, 0, 640), (glm::vec2{450, 0}));
    EXPECT_EQ(sidebar::snap({100, 100, 290, 312}, 0, 640), (glm::vec2{100, 100}));
    EXPECT_EQ(sidebar::snap({8, 210, 198, 422}, 0, 640), (glm::vec2{0, 217}));
}

TEST(Geometry, TabsInTheStrip) {
    const auto g = sidebar::layout(desk(), std::nullopt);
    EXPECT_EQ(sidebar::tab_at(g, {628, 40}), sidebar::Panel::Xp);
    EXPECT_EQ(sidebar::tab_at(g, {628, 70}), sidebar::Panel::Target);
    EXPECT_EQ(sidebar::tab_at(g, {628, 64}), std::nullopt);  // between the tabs
}

}  // namespace
