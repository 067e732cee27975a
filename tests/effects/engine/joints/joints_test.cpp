// The joint tick's frame and common steps (life, removal after the draw, fade, head glow,
// middle glow, the particle cap with its explosion points), the shared geometry (heading,
// turn10), the spark ribbon, and driven joints.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/engine/joints/joints.hpp"
#include "tests/effects/fixture.hpp"

namespace {

using namespace effects;

// One sub-tick of a scene outside any app (the kinds' bodies query is not needed by the frame).
struct Ticker : fx_test::FxApp {
    // Calls the joint tick directly, outside the app's schedule, so nothing draws between calls
    // and a test sets the drawn flag by hand. The roll is new on each call and therefore starts
    // from the same seed, and whatever lands in the queues is dropped.
    void tick(std::uint32_t stamp = 1) {
        auto& w = app.world();
        Bodies bodies(w, 0, w.change_tick());
        JointQueues q;
        Roll roll;
        JointStep step{q, bodies, w.resource<Buffs>(), nullptr, nullptr, roll, stamp};
        joint_tick(scene(), step);
    }
    Joint& add(J j) {
        const auto id = scene().add_joint(j);
        EXPECT_TRUE(id);
        return scene().joints.back();
    }
};

J driven(std::int32_t life = 10) {
    J j;
    j.kind = jk::Driven{};
    j.texture = "Effect/Ribbon.OZJ";
    j.head_texture = "Effect/Head.OZJ";
    j.life = life;
    j.width = 10;
    j.max_points = 10;
    return j;
}

TEST_F(Ticker, AJointStaysUntilDrawnEvenWithLifeBelowZero) {
    add(driven(0));
    tick();
    tick();
    ASSERT_EQ(scene().joints.size(), 1u);
    // Life goes on falling, 0 to -2, while the joint waits to be drawn once; removing it at zero
    // would lose a joint that ended before its first draw.
    EXPECT_EQ(scene().joints[0].life, -2);
    EXPECT_EQ(scene().joints[0].age, 2u);
    scene().joints[0].drawn = true;
    tick();
    EXPECT_TRUE(scene().joints.empty());
}

TEST_F(Ticker, AJointAfterAFinishedOneStartsWithAnEmptyTrail) {
    // The id is copied because this joint is removed further down.
    const std::uint32_t id = add(driven(0)).id;
    for (int i = 0; i < 8; ++i) scene().drive(id, {float(i), 0, 0});
    // Driving a joint raises its life, so the life has to be put back below zero for the next tick
    // to remove it.
    scene().joints[0].life = -1;
    scene().joints[0].drawn = true;
    tick();
    ASSERT_TRUE(scene().joints.empty());
    Joint& next = add(driven(5));
    EXPECT_TRUE(next.trail.empty()) << "the finished trail's room, not its points";
    EXPECT_EQ(next.id, id + 1);
    scene().drive(next.id, {1, 2, 3});
    EXPECT_EQ(next.trail.size(), 1u);
    EXPECT_EQ(next.trail.front().point, glm::vec3(1, 2, 3));
}

TEST_F(Ticker, FadeDividesFromTheFirstTickWhenItStartsAboveTheLife) {
    J j = driven(10);
    // The fade sets in below life 20 and the joint starts at 10, so both ticks halve the colour:
    // 1, 0.5, 0.25.
    j.fade = Fade{20, 2.0f};
    j.colour = glm::vec3(1);
    add(j);
    tick();
    tick();
    EXPECT_EQ(scene().joints[0].colour, glm::vec3(0.25f));
}

TEST_F(Ticker, HeadGlowNoneGrowingAndFaded) {
    J none = driven(30);
    // A head colour without a glow must not emit a particle.
    none.head_colour = glm::vec3(5);
    add(none);
    J growing = driven(6);
    growing.head_glow = Glow::Growing;
    growing.head_scale = 2;
    growing.head = {1, 2, 3};
    add(growing);
    J faded = driven(8);
    faded.head_glow = Glow::Plain;
    faded.head_colour = glm::vec3(1);
    faded.fade = Fade{10, 2.0f};
    add(faded);
    tick();
    ASSERT_EQ(scene().particles.size(), 2u) << "no head particle without a glow";
    const Particle& g = scene().particles[0];
    EXPECT_EQ(g.texture, "Effect/Head.OZJ");
    EXPECT_EQ(g.pos, glm::vec3(1, 2, 3));
    EXPECT_EQ(g.life, 1);
    EXPECT_EQ(g.size, 2.0f + 3.0f) << "life 5: (20 - 5) / 5 more";
    // The glow is worked out from the remaining life, not carried over from earlier ticks: life
    // falls from 8 to 7, three below the fade's 10, so a single tick already gives 1/8.
    EXPECT_EQ(scene().particles[1].colour, glm::vec3(0.125f)) << "2 ^ (7 - 10)";
}

TEST_F(Ticker, MiddleGlowDimsWithHeight) {
    J j = driven(10);
    j.mid_glow = true;
    j.colour = {1, 0.5f, 0.2f};
    add(j);
    const std::uint32_t id = scene().joints[0].id;
    for (float z : {0.0f, 100.0f, 200.0f}) scene().drive(id, {z, 0, z});
    tick();
    ASSERT_EQ(scene().particles.size(), 1u);
    const Particle& p = scene().particles[0];
    EXPECT_EQ(p.pos, glm::vec3(100, 0, 100)) << "index 3 / 2 from the newest";
    EXPECT_EQ(p.texture, "Effect/Ribbon.OZJ");
    EXPECT_EQ(p.size, 0.7f);
    // At height 100 each channel loses 0.5: red 1 becomes 0.5, green 0.5 becomes 0, and blue 0.2
    // stops at 0 instead of going negative.
    EXPECT_NEAR(p.colour.r, 0.5f, 1e-6f);
    EXPECT_NEAR(p.colour.g, 0.0f, 1e-6f);
    EXPECT_EQ(p.colour.b, 0.0f);
}

TEST_F(Ticker, AFullSceneTakesOnlyTheExplosionPoint) {
    Particle filler;
    filler.life = 100;
    // The push returns false once the scene is full, which ends the loop.
    while (scene().push(filler)) {}
    J j = driven(10);
    j.head_glow = Glow::Plain;
    j.head_texture = "Effect/Explotion01.OZJ";
    j.head = {4, 5, 6};
    add(j);
    tick();
    EXPECT_EQ(scene().particles.size(), MAX_PARTICLES);
    // The glow particle is refused, but its explosion point is still recorded, so the sound does
    // not depend on room for the sprite.
    EXPECT_EQ(scene().booms, (std::vector<glm::vec3>{{4, 5, 6}}));
}

TEST(JointGeometry, HeadingOfEveryQuadrantAndTheAxes) {
    struct Row {
        float dx, dy, want;
    };
    const Row rows[] = {{0, -1, 0},  {0, 1, 180},  {1, 0, 90},          {-1, 0, 270},
                        {1, 1, 135}, {-1, 1, 225}, {-1, -1, 315},       {1, -1, 45}};
    for (const Row& r : rows) EXPECT_NEAR(heading(r.dx, r.dy), r.want, 1e-3f) << r.dx << "," << r.dy;
    // A heading points along (sin a, -cos a).
    const float a = heading(3, -4) * 0.017453292f;
    // For (3, -4), of length 5, the sine is 3 / 5 and the negated cosine -4 / 5, so the heading
    // leads back to the direction it came from.
    EXPECT_NEAR(std::sin(a), 0.6f, 1e-5f);
    EXPECT_NEAR(-std::cos(a), -0.8f, 1e-5f);
}

TEST(JointGeometry, TurnTenDegreesTowardTheTarget) {
    struct Row {
        float cur, tgt, want;
    };
    // The turn takes the shorter way round and lands on a target within 10 degrees. From 90 to 300
    // is 210 upward, so it goes down to 80; from 5 toward 270 it passes zero to 355. Angles
    // outside 0..360 are wrapped first: -20 counts as 340 and steps to 330.
    const Row rows[] = {
        {90, 100, 100},   {90, 200, 100},  {90, 300, 80},   {90, 85, 85},    {90, 50, 80},
        {5, 100, 15},     {5, 270, 355},   {5, 2, 2},       {5, 358, 358},   {-20, 200, 330},
        {270, 200, 260},  {270, 275, 275}, {270, 300, 280}, {270, 10, 280},  {355, 200, 345},
        {355, 50, 5},     {355, 356, 356}, {355, -10, 350},
    };
    for (const Row& r : rows) EXPECT_NEAR(turn10(r.cur, r.tgt), r.want, 1e-4f) << r.cur << " -> " << r.tgt;
}

TEST(JointSpark, AStraightSparkOfTwoDrawsEvenWithoutADirection) {
    Scene s;
    s.next_joint = 41;
    Roll roll, mirror;
    joint_spark(s, roll, {1, 2, 3}, {0, 0, 0});
    ASSERT_EQ(s.joints.size(), 1u);
    const Joint& j = s.joints[0];
    // The order of the draws matters: the first sets the life, the second the speed. A third draw,
    // or a swap, would shift the random numbers of whatever uses this roll next.
    const float r1 = mirror.draw(), r2 = mirror.draw();
    EXPECT_EQ(roll.seed, mirror.seed);
    EXPECT_EQ(j.kind.index(), 4u);
    EXPECT_EQ(j.texture, "Effect/Spark01.OZJ");
    EXPECT_EQ(j.head_texture, "Effect/flare01.OZJ");
    EXPECT_EQ(j.max_points, 2u);
    EXPECT_FALSE(j.head_glow);
    EXPECT_EQ(j.width, 2.0f);
    EXPECT_EQ(j.life, std::int32_t(8 + 7 * r1));
    EXPECT_EQ(j.speed, 6 + 19 * r2);
    EXPECT_EQ(j.head, glm::vec3(1, 2, 3));
    // The counter is raised before it is handed out, so 41 gives 42.
    EXPECT_EQ(j.id, 42u);
    EXPECT_TRUE(j.trail.empty());
}

TEST(DrivenJoints, DirectionTrailAndLife) {
    Scene s;
    J j = driven(0);
    j.dir = {0, 1, 0};
    j.max_points = 10;
    const std::uint32_t id = *s.add_joint(j);
    s.drive(id + 1, {5, 5, 5});
    EXPECT_TRUE(s.joints[0].trail.empty()) << "an id no joint carries is ignored";
    // The head is already at this place, so the move has no length, and normalising it would give
    // NaN.
    s.drive(id, {0, 0, 0});
    EXPECT_EQ(s.joints[0].dir, glm::vec3(0, 1, 0)) << "a move of no length keeps the direction";
    EXPECT_EQ(s.joints[0].life, 2);
    s.drive(id, {0, 0, 0});
    EXPECT_EQ(s.joints[0].trail.size(), 2u) << "a second point at the same place";
    s.drive(id, {0, 0, 50});
    // For a vertical move there is no horizontal direction to take a side from, so x is used, at
    // half the width of 10.
    EXPECT_EQ(s.joints[0].trail.front().side, glm::vec3(5, 0, 0)) << "straight up: the side is x";
    s.drive(id, {100, 0, 50});
    EXPECT_EQ(s.joints[0].dir, glm::vec3(1, 0, 0));
    EXPECT_EQ(s.joints[0].trail.front().side, glm::vec3(0, -5, 0));
    EXPECT_EQ(s.joints[0].trail.front().up, glm::vec3(0, 0, 5));
}

TEST(DrivenJoints, TheEleventhOfTenPointsDropsTheOldest) {
    Scene s;
    const std::uint32_t id = *s.add_joint(driven(0));
    for (int i = 0; i < 11; ++i) s.drive(id, {float(i), 0, 0});
    const TrailRing& t = s.joints[0].trail;
    ASSERT_EQ(t.size(), 10u);
    // The points pushed are 0 to 10; with room for ten, the one at 0 is gone and the newest is at
    // the front.
    EXPECT_EQ(t.front().point.x, 10.0f);
    EXPECT_EQ(t.back().point.x, 1.0f);
}

TEST_F(Ticker, ADrivenJointEndsTwoTicksAfterTheLastDrive) {
    const std::uint32_t id = add(driven(0)).id;
    // With the joint marked as drawn, its life alone decides whether it stays.
    scene().joints[0].drawn = true;
    for (int i = 0; i < 5; ++i) {
        scene().drive(id, {float(i), 0, 0});
        tick();
    }
    ASSERT_EQ(scene().joints.size(), 1u) << "kept alive while driven";
    // Each drive lifts life to 2 and the tick after it leaves 1. This tick brings it to 0 with the
    // joint still there, and the next one removes it.
    tick();
    EXPECT_EQ(scene().joints.size(), 1u);
    tick();
    EXPECT_TRUE(scene().joints.empty()) << "gone on the third tick after the last drive";
}

}  // namespace
