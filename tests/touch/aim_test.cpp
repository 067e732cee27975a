// The touch skill aim: the shape table and rule, resolving an aim onto flat ground through a
// camera above the hero, the pick along a direction and the ring of points.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "support/digest/digest.hpp"
#include "vocab/aim_touch/aim.hpp"

namespace {

using namespace aim_touch;

TEST(AimShapes, TableDigest) {
    support::TableDigest d;
    // The kind is digested as a number, so reordering the enumerators of Shape fails here too.
    for (const ShapeRow& r : SHAPES) d.row(r.skill, int(r.shape.kind), r.shape.a, r.shape.b, r.shape.c);
    EXPECT_EQ(d.rows(), 13u);
    EXPECT_TRUE(d.check("c7aee72891e4ce8d"));
}

TEST(AimShapes, TableSkillsKeepTheirShapeAndOthersNeedANamedRangedTargetSkill) {
    struct Case {
        std::uint16_t skill;
        bool named;
        std::uint32_t range;
        bool target;
        Shape want;
    };
    // Skills 12 and 6 have a row, which wins over the other arguments: 6 keeps its 8 although the
    // range says 3. Skill 20 has no row and gets a target shape of range 6, and each of the last
    // three cases takes away one of the things it needs, which leaves the empty shape.
    const Case cases[] = {
        {12, false, 0, false, {Shape::Sweep, 0, 1.5f, 1.5f, 8.0f}},  // no record, range 0: still its row
        {6, true, 3, true, {Shape::Teleport, 0, 8, 8, 8}},
        {20, true, 6, true, {Shape::Target, 0, 6, 0, 0}},
        {20, true, 0, true, {}},
        {20, true, 6, false, {}},
        {20, false, 6, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(shape_for(c.skill, c.named, c.range, c.target), c.want) << c.skill;
}

// A camera 1000 units above and 800 behind (towards +z) the hero, looking at him; flat ground.
struct Scene {
    // Map y runs against world z, and a tile is 100 units wide with its centre at 50.
    glm::vec3 hero{1050, 0, -1050};  // map point (1050, 1050), a tile centre
    View view;
    Height flat = [](float, float) { return 0.0f; };
    Scene() {
        view.viewport = {800, 600};
        view.projection = glm::perspective(glm::radians(45.0f), 800.0f / 600.0f, 10.0f, 20000.0f);
        // lookAt() gives the world-to-camera matrix; the view wants the camera's place in the
        // world, hence the inverse.
        view.camera_world = glm::inverse(glm::lookAt(hero + glm::vec3(0, 1000, 800), hero, glm::vec3(0, 1, 0)));
    }
    Aiming aim(Shape s, glm::vec2 drag) const {
        Aiming a;
        a.shape = s;
        // The middle of the 800 x 600 viewport. Screen y grows downwards, so a drag of {0, -60}
        // goes up.
        a.start = {400, 300};
        a.at = a.start + drag;
        a.moved = true;
        return a;
    }
};

TEST(AimResolve, ASweepReachesItsFullLengthAlongTheDrag) {
    Scene sc;
    // A drag of 30 px still gives the whole 4 tiles, as a sweep takes only its direction from the
    // drag.
    const auto r = resolve(sc.aim(shape_for(8, false, 0, false), {30, 0}), sc.view, sc.hero, &sc.flat, 600);
    ASSERT_TRUE(r);
    // The marched rays overshoot the ground by up to one 20-unit step each.
    EXPECT_GT(r->dir.x, 0.98f);
    EXPECT_NEAR(glm::length(r->point - glm::vec2(1050, 1050)), 400, 0.01) << "4 tiles, not snapped";
    EXPECT_FLOAT_EQ(r->dist, 4);
}

TEST(AimResolve, AreaAndTeleportScaleWithTheDragAndLandOnTileCentres) {
    Scene sc;
    // Up the screen is away from the camera: map +y.
    const auto area = resolve(sc.aim(shape_for(5, false, 0, false), {0, -60}), sc.view, sc.hero, &sc.flat, 600);
    ASSERT_TRUE(area);
    // Half of 4.5 tiles is 2.25, or 225 units, which takes y from 1050 to 1275. The point moves to
    // the tile centre at 1250, while dist keeps the value from before the snap.
    EXPECT_NEAR(area->dist, 4.5f * 0.5f, 1e-4) << "60 px of a 120 px full drag";
    EXPECT_FLOAT_EQ(area->point.x, 1050);
    EXPECT_FLOAT_EQ(area->point.y, 1250) << "1275 snapped";
    const auto jump = resolve(sc.aim(shape_for(6, false, 0, false), {0, -500}), sc.view, sc.hero, &sc.flat, 600);
    ASSERT_TRUE(jump);
    // The drag of 500 px is held at the full 120, so the result is 8 - 1 and not more.
    EXPECT_FLOAT_EQ(jump->dist, 7) << "a full drag: range - 1";
    EXPECT_FLOAT_EQ(std::fmod(jump->point.x, 100.0f), 50);
    EXPECT_FLOAT_EQ(std::fmod(jump->point.y, 100.0f), 50);
    const auto own = resolve(sc.aim({Shape::Area, 0, 1, 1, 0}, {0, -500}), sc.view, sc.hero, &sc.flat, 600);
    ASSERT_TRUE(own);
    EXPECT_FLOAT_EQ(own->dist, 0) << "range 1 is below 1.5";
    EXPECT_EQ(own->point, glm::vec2(1050, 1050)) << "the hero's own tile centre";
}

// Apart from the zero drag, each call repeats the sweep that works above with one input taken away
// or changed, so the empty result has a single cause.
TEST(AimResolve, NothingWithoutADragACameraAHeroOrGround) {
    Scene sc;
    const Shape sweep = shape_for(8, false, 0, false);
    EXPECT_FALSE(resolve(sc.aim(sweep, {0, 0}), sc.view, sc.hero, &sc.flat, 600)) << "zero drag";
    EXPECT_FALSE(resolve(sc.aim(sweep, {30, 0}), std::nullopt, sc.hero, &sc.flat, 600));
    EXPECT_FALSE(resolve(sc.aim(sweep, {30, 0}), sc.view, std::nullopt, &sc.flat, 600));
    EXPECT_FALSE(resolve(sc.aim(sweep, {30, 0}), sc.view, sc.hero, nullptr, 600));
    // 1000 steps of 20 units reach 20,000 units at most, and this ground lies 30,000 below.
    const Height deep = [](float, float) { return -30000.0f; };
    EXPECT_FALSE(resolve(sc.aim(sweep, {30, 0}), sc.view, sc.hero, &deep, 600)) << "no ground within 1000 steps";
}

TEST(AimPick, TheNearestOfThoseWithinThreeDegreesOfTheStraightestWins) {
    struct Case {
        const char* name;
        std::vector<Candidate> list;
        std::optional<std::uint16_t> want;
    };
    // Places a candidate at a given angle from +x, which is the direction that pick() is given
    // below.
    const auto off = [](float dist, float degrees) {
        const float a = glm::radians(degrees);
        return glm::vec2(std::cos(a), std::sin(a)) * dist;
    };
    // Reach is inclusive, and a candidate practically at the origin is dropped because it has no
    // direction. At 2 degrees off the nearer one wins; at 5 it falls outside the three degrees and
    // the straight one stays. The angle is measured from the best candidate and not from the drag,
    // so a lone one behind is still picked.
    const Case cases[] = {
        {"nothing", {}, std::nullopt},
        {"the origin itself", {{1, {0.0005f, 0}}}, std::nullopt},
        {"exactly at reach", {{1, {5, 0}}}, 1},
        {"beyond reach", {{1, {5.001f, 0}}}, std::nullopt},
        {"a nearer one 2 degrees off", {{1, off(4, 0)}, {2, off(2, 2)}}, 2},
        {"a nearer one 5 degrees off", {{1, off(4, 0)}, {2, off(2, 5)}}, 1},
        {"equal distances: the first", {{3, off(2, 1)}, {4, off(2, -1)}}, 3},
        {"behind", {{1, {-2, 0}}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(pick(c.list, {0, 0}, {3, 0}, 5), c.want) << c.name;
}

TEST(AimCircle, ClosesTheRing) {
    const auto ring = circle({10, 20}, 5, 8);
    // Eight segments need nine points, because the last repeats the first.
    ASSERT_EQ(ring.size(), 9u);
    EXPECT_EQ(ring.front(), ring.back());
    // Point 2 of 8 is a quarter turn from the start, straight along +y: (10, 20 + 5).
    EXPECT_NEAR(ring[2].x, 10, 1e-5);
    EXPECT_NEAR(ring[2].y, 25, 1e-5);
}

}  // namespace
