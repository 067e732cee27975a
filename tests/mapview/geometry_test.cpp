// The map window's geometry: tiles placed on the virtual screen and found back under pan, zoom
// and the 45-degree turn; the map area's edges and the close button; the close square of small
// touch layouts; the whole-map view; the gates near a tile.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/window.hpp"
#include "mapview/mapview.hpp"

namespace {

using mapview::View;

// With dx and dy the tile distances from `centre`, a point is drawn at x = 320 + pan.x + zoom x
// STEP x (dx + dy) and y = 240 + pan.y + zoom x STEP x (dx - dy). In the sixth case dx = -9.75 and
// dy = 19.75, so the sum is 10 and the difference -29.5, as its `at` shows.
TEST(Placement, BothWaysUnderPanZoomAndTheTurn) {
    constexpr float S = mapview::STEP;
    const struct {
        glm::vec2 centre, pan;
        float zoom;
        glm::ivec2 tile;  // its centre is drawn at `at`
        glm::vec2 at;
    } cases[] = {
        {{128.5f, 128.5f}, {0, 0}, 1, {128, 128}, {320, 240}},
        {{128.5f, 128.5f}, {0, 0}, 1, {129, 128}, {320 + S, 240 + S}},  // the first coordinate runs down-right
        {{128.5f, 128.5f}, {0, 0}, 1, {128, 129}, {320 + S, 240 - S}},  // the second up-right
        {{128.5f, 128.5f}, {10, -20}, 1, {128, 128}, {330, 220}},
        {{128.5f, 128.5f}, {0, 0}, 2, {130, 128}, {320 + 4 * S, 240 + 4 * S}},
        {{100.25f, 40.75f}, {-30, 5}, 0.5f, {90, 60}, {290 + 0.5f * S * 10, 245 + 0.5f * S * -29.5f}},
        {{128.5f, 128.5f}, {0, 0}, mapview::ZOOM_MAX, {0, 0}, {320 - 4 * S * 256, 240}},
    };
    for (const auto& c : cases) {
        const View v{c.pan, c.zoom};
        const glm::vec2 centre_of_tile = glm::vec2(c.tile) + 0.5f;
        const glm::vec2 p = mapview::screen_point(v, c.centre, centre_of_tile);
        EXPECT_NEAR(p.x, c.at.x, 1e-3f) << c.tile.x << "," << c.tile.y;
        EXPECT_NEAR(p.y, c.at.y, 1e-3f) << c.tile.x << "," << c.tile.y;
        // The way back starts from a tile's middle, half a tile from each of its edges, so small
        // float errors cannot tip the result into a neighbour.
        EXPECT_EQ(mapview::tile_at(v, c.centre, p), c.tile) << "back from the screen";
    }
}

// The pointer goes from window pixels to virtual units, is tested against the map area and the
// close button, and only then becomes a tile. An empty result means that the point is not the
// map's. Both far edges, 640 and 430, still count as inside.
TEST(TileUnder, MapAreaEdgesAndTheCloseButton) {
    const hud::Transform unit{1, 0, 0};
    const View v;
    const glm::vec2 centre{128.4f, 77.9f};
    const struct {
        glm::vec2 pointer;
        bool tile;
        const char* why;
    } cases[] = {
        {{640, 300}, true, "x 640 is inside"},
        {{640.01f, 300}, false, ""},
        {{300, 430}, true, "y 430 is inside"},
        {{300, 430.01f}, false, ""},
        {{-0.01f, 300}, false, ""},
        {{620, 10}, false, "on the close button"},
        {{609, 10}, true, "beside it"},
        {{620, 30.5f}, true, "below it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapview::tile_under(unit, v, std::nullopt, c.pointer, centre).has_value(), c.tile)
            << c.pointer.x << "," << c.pointer.y << " " << c.why;

    // The middle of the screen shows the centre itself, and its fractions are cut off: (128.4,
    // 77.9) is tile (128, 77), where rounding would give 78.
    EXPECT_EQ(mapview::tile_under(unit, v, std::nullopt, {320, 240}, centre), (glm::ivec2{128, 77}));
    const float s = mapview::STEP;
    // One step right and one down is one tile more in the first coordinate only: 129.4 and still
    // 77.9.
    EXPECT_EQ(mapview::tile_under(unit, v, std::nullopt, {320 + s, 240 + s}, centre), (glm::ivec2{129, 77}));
    // Window pixels go through the HUD's mapping first.
    const hud::Transform twice{2, 10, 20};
    // (650 - 10) / 2 = 320 and (500 - 20) / 2 = 240, the same point as above. The next check maps
    // back to (620, 10), which is on the button.
    EXPECT_EQ(mapview::tile_under(twice, v, std::nullopt, {650, 500}, centre), (glm::ivec2{128, 77}));
    EXPECT_FALSE(mapview::tile_under(twice, v, std::nullopt, {10 + 2 * 620, 20 + 2 * 10}, centre));
    // A touch close square replaces the default one.
    const ui::Rect square{599, 0, 643, 44};
    EXPECT_FALSE(mapview::tile_under(unit, v, square, {600, 40}, centre));
    EXPECT_TRUE(mapview::tile_under(unit, v, square, {600, 45}, centre));
}

// The side is 44 x height / 402, with the ratio kept at 0.85 or more, divided by the factor. For
// height 459 that is 1.142 x 44 = 50.2 units, or 25.1 at factor 2. From 460 up, or without touch,
// there is no square. The right edge stays at 643 and the top at 0, so a larger square grows to
// the left and down.
TEST(CloseSquare, SizedByTheLayoutHeight) {
    const struct {
        float height, factor;
        bool touch;
        std::optional<float> side;
        const char* why;
    } cases[] = {
        {402, 1, true, 44.0f, "spans x 599 to 643"},
        {300, 1, true, 0.85f * 44, "clamped up from 0.746"},
        {459, 1, true, 459.0f / 402 * 44, ""},
        {459, 2, true, 459.0f / 402 * 22, "in virtual units: halved at twice the scale"},
        {460, 1, true, std::nullopt, "tall enough for the desktop button"},
        {300, 1, false, std::nullopt, "not a touch screen"},
        {300, 0, true, 0.85f * 44 / 0.01f, "a zero factor is taken as 0.01"},
    };
    for (const auto& c : cases) {
        const auto r = mapview::close_for(c.height, c.touch, c.factor);
        // Has to be fatal: the lines below dereference `c.side`, which is empty in the cases
        // without a square.
        ASSERT_EQ(r.has_value(), c.side.has_value()) << c.height << " " << c.why;
        if (!r) continue;
        EXPECT_NEAR(r->width(), *c.side, 1e-3f) << c.why;
        EXPECT_EQ(r->x1, 643);
        EXPECT_EQ(r->y0, 0);
        EXPECT_NEAR(r->y1, *c.side, 1e-3f);
    }
    EXPECT_EQ(mapview::layout_height(800, 1200, true, false), 450) << "round(800 x 0.5625)";
    // The tablet strip is 0.75 of the width, 800 x 0.75 = 600. Both strips are capped by the
    // window's height, and a window that is not upright uses its full height.
    EXPECT_EQ(mapview::layout_height(800, 1200, true, true), 600);
    EXPECT_EQ(mapview::layout_height(800, 300, true, true), 300) << "never above the window";
    EXPECT_EQ(mapview::layout_height(800, 1200, false, false), 1200);

    // The same window gets a square or not by the strip alone: 450 is below the limit of 460 and
    // 600 is above it. The full height of 1200 would give no square in either case.
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(800, 1200);
    hud::Display d;
    d.touch_build = false;
    d.touch = true;
    d.upright = true;
    EXPECT_TRUE(mapview::close_of(w, d)) << "the upright strip is 450 high";
    d.upright_tablet = true;
    EXPECT_FALSE(mapview::close_of(w, d)) << "600 high on a tablet";
}

// The pan has to cancel the hero's place, so three heroes far apart must all see tile (128, 128)
// at (320, 215), the middle of the 640 x 430 area. The height of the diamond is 512 x STEP x zoom,
// which makes ZOOM_MIN about 430 / 1131.37 = 0.38.
TEST(WholeMap, PutsTheMiddleTileAboveTheBar) {
    for (glm::vec2 hero : {glm::vec2{128, 128}, glm::vec2{10.5f, 240.25f}, glm::vec2{200, 3}}) {
        const View v{mapview::whole_map_pan(hero), mapview::ZOOM_MIN};
        const glm::vec2 p = mapview::screen_point(v, hero, {128, 128});
        EXPECT_NEAR(p.x, 320, 1e-3f);
        EXPECT_NEAR(p.y, 215, 1e-3f);
        // The diamond then just fills the 430-unit area.
        EXPECT_NEAR(mapview::screen_point(v, hero, {256, 0}).y - mapview::screen_point(v, hero, {0, 256}).y, 430, 1e-2f);
    }
}

TEST(GateNear, TheFirstCloseGateInListOrderDecides) {
    mapview::Served served;
    served.lists[7] = {
        {"Smith", 10.5f, 10.5f, std::nullopt, 0, false},       // not a gate
        {"Far", 20.5f, 20.5f, 3, 0, true},
        {"Edge", 12.0f, 12.5f, std::nullopt, 0, true},        // exactly 2.5 from (10, 10)'s centre, no destination
        {"Nearer", 10.5f, 11.0f, 4, 0, true},
    };
    served.lists[8] = {{"Gate", 12.5f, 12.5f, 9, 0, true}};
    EXPECT_EQ(served.gate_near(7, 10, 10), std::nullopt) << "the first close gate has no destination";
    EXPECT_EQ(served.gate_near(7, 10, 9), std::optional<std::uint16_t>(4)) << "the edge gate is 3.35 away from here";
    EXPECT_EQ(served.gate_near(7, 19, 19), std::optional<std::uint16_t>(3)) << "1.41 away";
    EXPECT_EQ(served.gate_near(7, 50, 50), std::nullopt);
    EXPECT_EQ(served.gate_near(8, 10, 10), std::nullopt) << "2.83 away";
    EXPECT_EQ(served.gate_near(8, 11, 11), std::optional<std::uint16_t>(9));
    EXPECT_EQ(served.gate_near(9, 10, 10), std::nullopt) << "no list for the map";
}

}  // namespace
