// The aim on the ground: the parts' table and materials, which shapes are arrows and which
// fans, the teleport's circle and its cancelled colours, and the flash after a cast.
#include <gtest/gtest.h>

#include "aim_touch/aim_touch.hpp"
#include "logged.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace aim_touch;

// Ground at height zero everywhere, so the z of a drawn point is just the lift of its part.
const Height FLAT = [](float, float) { return 0.0f; };

// Every field of a row goes into the digest, so a changed lift, colour or blend flag shows up here
// even when no other test reads it.
TEST(AimParts, TableDigest) {
    support::TableDigest d;
    for (const PartRow& r : PARTS)
        d.row(int(r.part), r.lift, r.ok.r, r.ok.g, r.ok.b, r.ok.a, r.bad.r, r.bad.g, r.bad.b, r.bad.a, r.additive);
    EXPECT_EQ(d.rows(), 4u);
    EXPECT_TRUE(d.check("a25a1754912d87e0"));
}

// Unlit keeps the colours the same under any map light, and with culling off a part shows from
// either side, so the winding of its triangles does not matter. The second argument true picks the
// warning colour, which is why the base colour is compared with the row's bad one.
TEST(AimParts, MaterialsAreUnlitTwoSidedAndFogless) {
    for (const PartRow& r : PARTS) {
        const auto m = part_material(r, true);
        EXPECT_TRUE(m.unlit && m.double_sided && !m.cull_mode && !m.fog_enabled);
        EXPECT_EQ(m.base_color, r.bad);
        EXPECT_EQ(m.alpha_mode, r.additive ? engine::render::AlphaMode::Add : engine::render::AlphaMode::Blend);
    }
}

TEST(AimShapes, ArrowsAndFansByTheirFarToLengthRatio) {
    struct Case {
        std::uint16_t skill;
        bool arrow;
    };
    // The first three skills draw as arrows, the other five as fans. All eight must come out as a
    // Sweep before their geometry is measured.
    const Case cases[] = {{12, true}, {52, true}, {65, true}, {8, false}, {24, false}, {55, false}, {56, false}, {78, false}};
    for (const Case& c : cases) {
        const Shape s = shape_for(c.skill, false, 0, false);
        ASSERT_EQ(s.kind, Shape::Sweep) << c.skill;
        // The aim points along +x from the hero at (12850, 12850), so the distance of a point in y
        // alone is its reach to the side.
        const auto m = geometry(s, {0, 0}, {1, 0}, {12850, 12850}, FLAT);
        // Sideways the arrow's head reaches far + 0.4 tiles, the fan's arc length x sin(atan(far /
        // length)), unless the near edge reaches further.
        float side = 0;
        for (const auto& p : m[0].positions) side = std::max(side, std::abs(p[1] - 12850));
        // With b = 3 and c = 4 a fan reaches 4 x 3 / 5 = 2.4 tiles aside and an arrow 3.4. A tile
        // is 100 units, hence the factor below.
        const float want = std::max(s.a, c.arrow ? s.b + 0.4f : s.c * s.b / std::hypot(s.b, s.c));
        EXPECT_NEAR(side, want * 100, 0.05f) << c.skill;
        EXPECT_TRUE(m[3].indices.empty()) << "no range disc for a sweep";
    }
}

// The hero stands at (12810, 12890), off the centre of its tile, so a shaft measured from the hero
// itself instead of the tile centre would miss the expected corner.
TEST(AimShapes, ATargetAimIsAnArrowFromTheHerosTileCentre) {
    Aiming a;
    a.shape = {Shape::Target, 0, 0.7f, 0, 0};
    const Drawn d = drawn_shape(a);
    EXPECT_EQ(d.shape.kind, Shape::Sweep);
    EXPECT_FLOAT_EQ(d.shape.b / d.shape.c, 0.2f / 0.7f) << "at most 0.3 from two thirds of a tile on";
    const auto m = geometry(d.shape, {0, 0}, {1, 0}, {12810, 12890}, FLAT);
    ASSERT_FALSE(m[0].positions.empty());
    // The shaft starts 0.99 tiles ahead of the tile centre (12850, 12850), 0.2 tiles aside.
    bool start = false;
    for (const auto& p : m[0].positions) start |= std::abs(p[0] - 12949) < 0.01f && std::abs(p[1] - 12870) < 0.01f;
    EXPECT_TRUE(start);
}

// The pad is at x = 600 with a radius of 10. A finger at 700 is well away from it, and one at 610
// lies exactly on the edge, which already cancels.
TEST(AimShapes, ATeleportIsACircleOf08TilesAndTurnsRedBackOnItsPad) {
    Aiming a;
    a.shape = {Shape::Teleport, 0, 8, 8, 8};
    a.pad_at = {600, 300};
    a.pad_radius = 10;
    a.at = {700, 300};
    EXPECT_FALSE(drawn_shape(a).cancelled);
    a.at = {610, 300};
    const Drawn d = drawn_shape(a);
    EXPECT_TRUE(d.cancelled) << "exactly pad_radius away counts as back";
    EXPECT_EQ(d.shape.kind, Shape::Area);
    EXPECT_FLOAT_EQ(d.shape.a, 0.8f);
    // The target (1050, 1050) and the hero (1000, 1000) differ on purpose: the 0.8 tile circle
    // must lie round the first and the 8 tile range disc round the second. Being cancelled changes
    // neither size.
    const auto m = geometry(d.shape, {1050, 1050}, {1, 0}, {1000, 1000}, FLAT);
    float far = 0;
    for (const auto& p : m[0].positions) far = std::max(far, std::hypot(p[0] - 1050, p[1] - 1050));
    EXPECT_NEAR(far, 80, 0.01f);
    float range = 0;
    for (const auto& p : m[3].positions) range = std::max(range, std::hypot(p[0] - 1000, p[1] - 1000));
    EXPECT_NEAR(range, 800, 0.01f) << "the range disc round the hero";
    for (const auto& p : m[0].positions) EXPECT_FLOAT_EQ(p[2], 4);
}

Aiming aim_of(std::uint64_t finger, glm::vec2 at) {
    Aiming a;
    a.shape.kind = Shape::Area;
    a.finger = finger;
    a.at = at;
    a.moved = true;
    return a;
}

// The arguments after the aim are the time of the last cast, the direction and the present time.
// Ping carries the finger, its position and the last flash from call to call, so the calls must
// stay in this order.
TEST(AimFlash, FullUntilTheFirstCastThenAFadeAndAFlashOnATurn) {
    support::LogCapture log;
    Ping p;
    Flash f = flash(p, aim_of(1, {100, 100}), 3.0f, {1, 0}, 10);
    EXPECT_EQ(f.glow, 1) << "a cast before the aim does not flash";
    EXPECT_TRUE(f.fresh);
    EXPECT_EQ(log.count(logged::aim_touch::PING), 0);
    f = flash(p, aim_of(1, {100, 100}), 10.1f, {1, 0}, 10.1f);
    EXPECT_EQ(log.count(logged::aim_touch::PING), 1);
    EXPECT_FLOAT_EQ(f.glow, 1);
    EXPECT_FALSE(f.fresh) << "the finger has not moved";
    // The glow falls in a straight line over 0.4 s: 0.2 s after the cast it is 1 - 0.2 / 0.4 =
    // 0.5.
    f = flash(p, aim_of(1, {100, 100}), 10.1f, {1, 0}, 10.3f);
    EXPECT_NEAR(f.glow, 0.5f, 1e-5);
    f = flash(p, aim_of(1, {100, 100}), 10.1f, {1, 0}, 10.6f);
    EXPECT_EQ(f.glow, 0) << "gone 0.4 s after the cast";
    const glm::vec2 turned{std::cos(0.28f), std::sin(0.28f)};  // 16 degrees
    f = flash(p, aim_of(1, {120, 100}), 10.1f, turned, 10.7f);
    EXPECT_FLOAT_EQ(f.glow, 1) << "a turn past 15 degrees flashes again";
    EXPECT_TRUE(f.fresh) << "and the finger moved";
    // The cast at 10.1 is older than this finger's aim, so it counts as no cast yet and the glow
    // is full again.
    f = flash(p, aim_of(2, {120, 100}), 10.1f, turned, 10.8f);
    EXPECT_EQ(f.glow, 1) << "a new finger starts afresh";
}

}  // namespace
