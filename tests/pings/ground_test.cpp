// The ground marks: the look table as written, its curves and fades at the ages that matter,
// the draped square turning its texture along, and in the app the layers and tag of each mark
// on show: made, kept, remade for a new time, gone with the mark; the tag kept whole on screen.
#include <fmt/format.h>

#include <cmath>

#include "support/digest/digest.hpp"
#include "tests/pings/app.hpp"

namespace pings_test {
namespace {

using engine::render::Visibility;

// The whole table is pinned as one digest of its rows, so a deliberate change to the look needs a
// new digest here. Row order matters beyond this test: the app tests below take layers[3] as the
// ring and layers[6] as the flare.
TEST(Look, TableMatchesTheDesignTable) {
    // The names are looked up by the enumerators' numeric values, so both lists must keep the
    // order of the enums.
    constexpr std::string_view SHAPES[] = {"ground", "beam", "flare"};
    constexpr std::string_view CURVES[] = {"A", "B", "C", "D", "E", "F"};
    support::TableDigest d;
    for (const pings::Layer& l : pings::LOOK)
        d.row(SHAPES[std::size_t(l.shape)], l.height, l.texture, CURVES[std::size_t(l.curve)], l.size, l.whiteness,
              l.opacity);
    EXPECT_EQ(d.rows(), 7u);
    EXPECT_TRUE(d.check("1388850814427ba8"));
}

TEST(Look, CurvesAtTheirTurningPoints) {
    using pings::Curve;
    struct Case {
        Curve curve;
        float t, scale, spin, alpha, lift;
    };
    // The last row is a product of two factors: at 0.25 s the pulse is 1 + 0.08 sin(1.25) = 1.0759
    // and the growth 1 - (1/6)^3 = 0.9954, so the scale is about 1.071.
    const Case cases[] = {
        {Curve::A, 0, 0, 0, 1, 0},
        {Curve::A, 0.3f, 1, 0.06f, 1, 0},
        {Curve::B, 0, 0, 0, 1, 0},  // 1 - 2.7 + 1.7: it grows from nothing
        {Curve::B, 0.35f, 1, 0.245f, 1, 0},
        {Curve::C, 0.25f, 1 + 0.08f * std::sin(1.0f), -0.125f, 1, 0},
        {Curve::D, 0, 0.2f, 0, 1, 0},
        {Curve::D, 0.3f, 1.2f, 0, 0.25f, 0},
        {Curve::D, 0.6f, 0, 0, 0, 0},  // the ring is gone from 0.6 s on
        {Curve::D, 5, 0, 0, 0, 0},
        {Curve::E, 0.125f, 0.875f, 0, 1, 0},
        {Curve::F, 0.25f, (1 + 0.08f * std::sin(1.25f)) * (1 - std::pow(1 - 0.25f / 0.3f, 3.0f)), 0.2f, 1, 220},
    };
    for (const Case& c : cases) {
        const pings::Pose p = pings::animate(c.curve, c.t);
        EXPECT_NEAR(p.scale, c.scale, 1e-5) << int(c.curve) << " at " << c.t;
        EXPECT_NEAR(p.spin, c.spin, 1e-5) << int(c.curve) << " at " << c.t;
        EXPECT_NEAR(p.alpha, c.alpha, 1e-5) << int(c.curve) << " at " << c.t;
        // Lift is in map units and reaches 220, where neighbouring floats lie about 1.5e-5 apart;
        // the 1e-5 used above would leave no room for rounding.
        EXPECT_NEAR(p.lift, c.lift, 1e-3) << int(c.curve) << " at " << c.t;
    }
}

TEST(Look, PingsFlickerAndFadePinsHoldThenFade) {
    struct Case {
        bool pin;
        float t, alpha;
    };
    // The ping values fit a flicker of three sawteeth a second: 0.5 s is 1.5 teeth, so 1 - 0.4 *
    // 0.5 = 0.8, and 0.99 s is 2.97 teeth, so 1 - 0.4 * 0.97. At 2.5 s, midway between 1 s and 4
    // s, half is left. A pin still holds 0.85 at 115 s and has half of it, 0.425, at 117.5 s. The
    // age of 9 s checks that alpha stays at 0 past the end and does not go negative.
    const Case cases[] = {
        {false, 0, 0},        {false, 0.5f, 0.8f}, {false, 0.99f, 1 - 0.4f * 0.97f}, {false, 2.5f, 0.5f},
        {false, 4, 0},        {false, 9, 0},       {true, 0.06f, 0.85f * 0.875f},    {true, 60, 0.85f},
        {true, 115, 0.85f},   {true, 117.5f, 0.425f}, {true, 120, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(pings::mark_alpha(c.pin, c.t), c.alpha, 1e-4) << c.pin << " at " << c.t;
}

TEST(Look, TheSquareTurnsItsTextureAlong) {
    const auto flat = [](float, float) { return 40.0f; };
    EXPECT_TRUE(pings::ground_mesh({500, 500}, 0.9f, 0, flat).positions.empty()) << "too small to draw";
    const float spin = 0.7f;
    const engine::render::Mesh m = pings::ground_mesh({500, 500}, 100, spin, flat);
    ASSERT_FALSE(m.positions.empty());
    ASSERT_TRUE(m.indices);
    EXPECT_EQ(m.uv0.size(), m.positions.size());
    // This is (-100, -100) turned by the spin about the centre (500, 500): at 0.7 radians the
    // offset is about (-12.1, -140.9), so the corner lies near (487.9, 359.1).
    const glm::vec2 corner = glm::vec2(500) + glm::vec2(-100 * std::cos(spin) + 100 * std::sin(spin),
                                                        -100 * std::sin(spin) - 100 * std::cos(spin));
    // The corner is searched for by position, so the test does not depend on vertex order; without
    // the flag it would pass even if no vertex lay there.
    bool found = false;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_FLOAT_EQ(m.positions[i].z, 46) << "draped 6 above the ground";
        EXPECT_GE(m.uv0[i].x, -1e-4f);
        EXPECT_LE(m.uv0[i].x, 1 + 1e-4f);
        if (glm::length(glm::vec2(m.positions[i]) - corner) < 1e-2f) {
            found = true;
            EXPECT_NEAR(m.uv0[i].x, 0, 1e-4);
            EXPECT_NEAR(m.uv0[i].y, 0, 1e-4);
        }
    }
    EXPECT_TRUE(found) << "the turned corner (-r, -r) keeps the texture's corner";
}

// [SECTION] In the app

class Ground : public PingsApp {
protected:
    // Returns copies, so a test can still compare a mark after the world has dropped it.
    std::vector<pings::WorldMark> shown() {
        std::vector<pings::WorldMark> out;
        for (auto [e, m] : w().query<Entity, const pings::WorldMark>()) out.push_back(m);
        return out;
    }
    // Where a map point lands in the window.
    std::optional<glm::vec2> project(glm::vec3 p) {
        const auto& t = w().get<engine::render::Transform>(camera);
        const auto& proj = w().get<engine::render::Projection>(camera);
        return engine::render::world_to_viewport(proj.matrix({640, 480}), t.matrix(), {640, 480}, p);
    }
};

TEST_F(Ground, EachMarkGetsSevenLayersUnderTheMapAndATag) {
    // The order of the names decides the slot and with it the colour; "Ayla" is the hero's own
    // name.
    party({"Rosk", "Ayla"});
    hear("Rosk", "~[ping:3:130:128]");
    frame(2);
    const auto marks = shown();
    ASSERT_EQ(marks.size(), 1u);
    const pings::WorldMark& m = marks[0];
    EXPECT_EQ(m.who, "Rosk");
    ASSERT_EQ(m.layers.size(), 7u);
    const Entity root = w().resource<world::Map>().root;
    const auto& materials = w().resource<assets::Materials>();
    // Hanging the layers under the map's root ties them to that map. The material settings belong
    // together: the layers add light to the ground, so fog on them would brighten even the clear
    // parts of the square.
    for (const pings::LayerPart& l : m.layers) {
        EXPECT_EQ(w().get<engine::ecs::ChildOf>(l.entity).parent, root);
        const auto& mat = materials.get(l.material);
        EXPECT_EQ(mat.alpha_mode, engine::render::AlphaMode::Add);
        EXPECT_TRUE(mat.unlit);
        EXPECT_FALSE(mat.cull_mode);
        EXPECT_FALSE(mat.fog_enabled);
        EXPECT_FALSE(mat.base_color_texture) << "no texture in this data folder: drawn untextured";
    }
    // Rosk leads the list: slot 0's gold, row 0 mixed a tenth toward white.
    const auto& base = materials.get(m.layers[0].material).base_color;
    // The mix toward white is done on linear values: green 205 is about 0.610 and becomes 0.610 +
    // 0.390 * 0.1 = 0.649. Red is not checked because it is already 1, which the mix cannot
    // change.
    const glm::vec4 gold = engine::render::Color::srgb8(255, 205, 50).to_linear();
    EXPECT_NEAR(base.g, gold.g + (1 - gold.g) * 0.1f, 1e-5);
    EXPECT_NEAR(base.b, gold.b + (1 - gold.b) * 0.1f, 1e-5);
    EXPECT_EQ(w().get<engine::ui::Text>(m.label).text, "Rosk");
    // Half a second in: the ring (row 3) still shows, the flare climbed over the tile.
    frame(3);
    EXPECT_EQ(w().get<Visibility>(m.layers[3].entity), Visibility::Visible);
    const auto& flare = w().get<engine::render::Transform>(m.layers[6].entity);
    // Tiles are 100 units wide, so the centre of tile 130 is 130 * 100 + 50 = 13050; the ground is
    // at 0, which leaves the curve's lift of 220 as the whole height.
    EXPECT_NEAR(flare.translation.x, 13050, 1e-2);
    EXPECT_NEAR(flare.translation.z, 220, 1e-2);
    // Five frames made the mark at most 0.5 s old, short of the ring's end; these three take it
    // past that.
    frame(3);
    EXPECT_EQ(w().get<Visibility>(m.layers[3].entity), Visibility::Hidden) << "past 0.6 s";
    EXPECT_EQ(w().get<Visibility>(m.layers[0].entity), Visibility::Visible);
}

TEST_F(Ground, MarksGoWhenTheyAreNoLongerShown) {
    party({"Rosk", "Ayla"});
    hear("Rosk", "~[ping:3:130:128]");
    frame(2);
    ASSERT_EQ(count<pings::MarkLayer>(), 7u);
    // Counted while the mark is on show, so its seven meshes are included.
    const std::size_t meshes = w().resource<assets::Meshes>().len();
    // With the two frames before, 4.3 s have passed, just over a ping's life.
    frame(41);
    EXPECT_TRUE(shown().empty()) << "a ping is gone after 4 s";
    EXPECT_EQ(count<pings::MarkLayer>(), 0u);
    EXPECT_EQ(count<pings::MarkTag>(), 0u);
    EXPECT_EQ(w().resource<assets::Meshes>().len(), meshes - 7) << "its meshes let go";
}

TEST_F(Ground, APinOnAnotherMapShowsWhenTheHeroGetsThere) {
    party({"Rosk", "Ayla"});
    hear("Rosk", "~[pin:5:130:128]");
    frame(2);
    EXPECT_TRUE(shown().empty());
    frame(20);
    // Only `number` changes; `info.map` stays 3, so marks have to be matched by `number`. The pin
    // is about 2 s old by now, long past the ring's 0.6 s.
    w().resource<world::Map>().number = 5;
    frame();
    const auto marks = shown();
    ASSERT_EQ(marks.size(), 1u);
    const auto& flare = w().get<engine::render::Transform>(marks[0].layers[6].entity);
    EXPECT_NEAR(flare.translation.z, 220, 1e-2) << "drawn at its age, not from its start";
    EXPECT_EQ(w().get<Visibility>(marks[0].layers[3].entity), Visibility::Hidden) << "no opening ring";
}

TEST_F(Ground, APinPlacedAgainIsANewMark) {
    place(130, 128, true);
    frame(2);
    const auto first = shown();
    ASSERT_EQ(first.size(), 1u);
    place(130, 128, true);  // on its own tile: off
    frame(2);
    EXPECT_TRUE(shown().empty());
    frame(20);
    place(130, 128, true);
    frame(2);
    const auto again = shown();
    ASSERT_EQ(again.size(), 1u);
    // Name, tile and kind are the same both times, so the time is what tells the new mark from the
    // old one; the layers must be remade, not taken over.
    EXPECT_NE(again[0].at_ms, first[0].at_ms);
    EXPECT_NE(again[0].layers[0].entity, first[0].layers[0].entity);
}

TEST_F(Ground, TagsStayWholeOnTheLeftEdge) {
    // A tile near the left edge of the view, well above the bar.
    std::optional<glm::ivec2> tile;
    for (int x = 100; x < 160 && !tile; ++x)
        for (int y = 100; y < 160 && !tile; ++y) {
            // The tile is searched for because its place on screen depends on the camera. The
            // second point, 250 higher, is where the tag is anchored; with it left of x = 20, a
            // centred tag 60 wide would start left of 20 - 30 = -10 and has to be pushed in.
            const auto p = project({(x + 0.5f) * 100, (y + 0.5f) * 100, 8});
            const auto up = project({(x + 0.5f) * 100, (y + 0.5f) * 100, 258});
            if (p && up && p->x > 2 && p->x < 12 && p->y > 150 && p->y < 400 && up->x < 20) tile = glm::ivec2(x, y);
        }
    ASSERT_TRUE(tile);
    place(tile->x, tile->y, true);
    frame(2);
    const auto marks = shown();
    ASSERT_EQ(marks.size(), 1u);
    // The size is set by hand so that the position checks below have known numbers to work with.
    w().get_mut<engine::ui::ComputedNode>(marks[0].label)->size = {60, 16};
    frame(4);
    EXPECT_EQ(w().get<Visibility>(marks[0].label), Visibility::Visible);
    const auto& node = w().get<engine::ui::Node>(marks[0].label);
    EXPECT_EQ(node.left, engine::ui::Val::px(0)) << "pushed right to stay whole";
    const auto anchor = project({(tile->x + 0.5f) * 100, (tile->y + 0.5f) * 100, 258});
    // The tag's middle sits 10 above the anchor and 8 is half its height of 16: an anchor at y =
    // 200 gives a top of 182.
    EXPECT_NEAR(node.top.value, std::round(anchor->y - 10 - 8), 1.0f) << "never moved vertically";
    // A pin's tag carries the distance from the hero in tiles, while the ping's tag above was the
    // bare name.
    const std::string distance = fmt::format("Ayla {}m", pings::tiles_between(HERO, *tile));
    EXPECT_EQ(w().get<engine::ui::Text>(marks[0].label).text, distance);
}

}  // namespace
}  // namespace pings_test
