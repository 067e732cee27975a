// The edge arrows: the arrowhead picture, the point on the area's border and the tag kept on
// screen; in the app, an arrow for a pin beyond the top of the screen, none while the pin is in
// view, none while the world map is open, none without a direction, and the pulse.
#include "support/sandbox/log_capture.hpp"
#include "tests/pings/app.hpp"

#include <fmt/format.h>

#include <numbers>

namespace pings_test {
namespace {

using engine::render::Visibility;

TEST(ArrowPicture, WhiteHeadDarkOutlineClearOutside) {
    const engine::render::Image im = pings::arrow_picture();
    ASSERT_EQ(im.width, 48u);
    ASSERT_EQ(im.height, 48u);
    const auto px = [&](int x, int y) { return &im.rgba[(std::size_t(y) * 48 + std::size_t(x)) * 4]; };
    struct Case {
        int x, y;
        std::uint8_t grey, alpha;
    };
    const Case cases[] = {
        {24, 24, 255, 255},  // the middle of the head
        {40, 23, 20, 255},   // near the tip, within the outline
        {0, 0, 20, 0},       // outside
        {8, 23, 20, 0},      // in the notch behind the head
        {47, 24, 20, 0},     // past the tip
    };
    for (const Case& c : cases) {
        EXPECT_EQ(px(c.x, c.y)[0], c.grey) << c.x << "," << c.y;
        EXPECT_EQ(px(c.x, c.y)[3], c.alpha) << c.x << "," << c.y;
    }
    EXPECT_NEAR(pings::arrow_distance({4, 24}), -(15 - 4) * 20 / std::sqrt(11.0f * 11 + 20 * 20), 1e-3)
        << "outside, as far from the notch's edges as it is";
    // The upper edge crosses column 25 at row 14: a pixel there is part covered.
    const int edge = px(25, 13)[3] + px(25, 14)[3] + px(25, 15)[3];
    EXPECT_GT(edge, 255) << "a smooth edge";
    EXPECT_LT(edge, 3 * 255);
}

TEST(ArrowPlace, FromTheHeroToTheAreasBorder) {
    const pings::Area area{{20, 20}, {620, 400}};
    struct Case {
        glm::vec2 from, v;
        std::optional<glm::vec2> at;
    };
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {{320, 240}, {0, -1}, glm::vec2(320, 20)},
        {{320, 240}, {1, 0}, glm::vec2(620, 240)},
        {{320, 240}, {-r, r}, glm::vec2(160, 400)},
        {{900, -50}, {0, -1}, glm::vec2(620, 20)},  // the start clamped into the area first
        {{320, 240}, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto at = pings::edge_point(c.from, c.v, area);
        ASSERT_EQ(at.has_value(), c.at.has_value()) << c.v.x << "," << c.v.y;
        if (at) { EXPECT_LT(glm::length(*at - *c.at), 1e-3f) << at->x << "," << at->y; }
    }
}

TEST(ArrowPlace, TheTagIsPulledBackAndKeptOnScreen) {
    // Pointing up from the top border: pulled down by 8 s + 0.6 a.
    EXPECT_EQ(pings::tag_corner({320, 24}, {0, -1}, {60, 16}, 1, 34, 640, 430), glm::vec2(290, 44));
    // Pointing right on the right border: pulled left by half its width as well, then inside.
    EXPECT_EQ(pings::tag_corner({616, 100}, {1, 0}, {60, 16}, 1, 34, 640, 430), glm::vec2(535, 92));
    EXPECT_EQ(pings::tag_corner({4, 425}, {0, 1}, {60, 16}, 1, 34, 640, 430), glm::vec2(0, 388)) << "kept inside";
}

// [SECTION] In the app

class Arrows : public PingsApp {
protected:
    std::vector<std::pair<Entity, pings::EdgeArrow>> arrows() {
        std::vector<std::pair<Entity, pings::EdgeArrow>> out;
        for (auto [e, a] : w().query<Entity, const pings::EdgeArrow>()) out.emplace_back(e, a);
        return out;
    }
    // A tile `n` tiles straight ahead, away from the camera.
    glm::ivec2 ahead(int n) {
        const float yaw = player::OrbitCam{}.yaw;
        return HERO + glm::ivec2(glm::round(-glm::vec2(std::cos(yaw), std::sin(yaw)) * float(n)));
    }
    void look_at(glm::ivec2 tile) {
        *w().get_mut<engine::render::Transform>(camera) =
            player::cam_at(player::tile_centre(tile.x, tile.y, 0), player::OrbitCam{}.yaw, 1300);
    }
};

TEST_F(Arrows, APinBeyondTheTopGetsAnArrowPointingUp) {
    support::LogCapture log;
    const glm::ivec2 pin = ahead(30);
    place(pin.x, pin.y, true);
    frame(2);
    const auto list = arrows();
    ASSERT_EQ(list.size(), 1u);
    const Entity e = list[0].first;
    EXPECT_EQ(w().get<Visibility>(e), Visibility::Visible);
    const auto& node = w().get<engine::ui::Node>(e);
    EXPECT_NEAR(node.top.value, std::trunc(0.7f * 34 - 17), 1.0f) << "on the top border";
    EXPECT_NEAR(w().get<engine::ui::UiTransform>(e).rotation, -std::numbers::pi_v<float> / 2, 0.05f) << "pointing up";
    EXPECT_EQ(w().get<engine::ui::Text>(list[0].second.label).text, fmt::format("Ayla {}m", pings::tiles_between(HERO, pin)));
    EXPECT_EQ(log.count("pings: arrow to \"Ayla\"'s marker"), 1u);
    look_at(pin);
    frame(3);
    EXPECT_EQ(w().get<Visibility>(e), Visibility::Hidden);
    EXPECT_EQ(w().get<Visibility>(list[0].second.label), Visibility::Hidden);
    EXPECT_EQ(log.count("in view: no arrow"), 1u) << "logged once";
}

TEST_F(Arrows, PingsAndPinsInViewGetNone) {
    place(HERO.x + 2, HERO.y, true);
    frame();
    const glm::ivec2 far = ahead(30);
    place(far.x, far.y);
    frame(2);
    const auto list = arrows();
    ASSERT_EQ(list.size(), 1u) << "one for the pin, none for the ping";
    EXPECT_EQ(w().get<Visibility>(list[0].first), Visibility::Hidden);
}

TEST_F(Arrows, TheWorldMapTakesThemAway) {
    const glm::ivec2 pin = ahead(30);
    place(pin.x, pin.y, true);
    frame(2);
    ASSERT_EQ(arrows().size(), 1u);
    w().resource<ui::Panes>().open("map", {0, 0}, {640, 430});
    frame();
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(count<pings::ArrowTag>(), 0u);
    w().resource<ui::Panes>().close("map");
    frame();
    EXPECT_EQ(arrows().size(), 1u) << "back in the next frame";
}

TEST_F(Arrows, StandingOnThePinGivesNoDirection) {
    place(HERO.x, HERO.y, true);
    look_at(ahead(60));  // the hero and the pin out of view
    frame(2);
    const auto list = arrows();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(w().get<Visibility>(list[0].first), Visibility::Hidden);
}

TEST_F(Arrows, TheArrowPulses) {
    const glm::ivec2 pin = ahead(30);
    place(pin.x, pin.y, true);
    float lo = 2, hi = 0;
    for (int i = 0; i < 20; ++i) {
        frame();
        for (auto [e, a] : arrows()) {
            const float s = w().get<engine::ui::UiTransform>(e).scale.x;
            lo = std::min(lo, s), hi = std::max(hi, s);
        }
    }
    EXPECT_NEAR(lo, 0.9f, 0.01f);
    EXPECT_NEAR(hi, 1.1f, 0.01f);
}

}  // namespace
}  // namespace pings_test
