// The effect clock (whole ticks of 0.04 s, at most five a frame, the scene's per-tick lists)
// and the camera shake (the tilt, its decay with and without a camera, no creeping tilt).
#include <gtest/gtest.h>

#include <cmath>

#include "effects/engine/clock.hpp"
#include "tests/effects/fixture.hpp"

namespace {

using namespace effects;
using fx_test::FxApp;
using fx_test::Transform;

TEST(EffectClock, WholeTicksAtMostFiveAFrame) {
    struct Row {
        float carry, delta;
        std::uint32_t ticks;
        float left;
    };
    // A frame of 0.1 s holds two ticks of 0.04 and carries 0.02. At the cap the backlog is
    // dropped: 1 s and 10 s both give five ticks and carry a single tick of 0.04. A negative or
    // NaN delta counts as no time and must leave a finite carry, or later frames would inherit the
    // NaN.
    const Row rows[] = {{0, 0.1f, 2, 0.02f},  {0, 1.0f, 5, 0.04f},   {0.03f, 0.01f, 1, 0.0f}, {0, 0.039f, 0, 0.039f},
                        {0, 0.04f, 1, 0.0f},  {0, 10.0f, 5, 0.04f},  {0, -1.0f, 0, 0.0f},     {0, NAN, 0, 0.0f}};
    for (const Row& r : rows) {
        Clock c;
        c.carry = r.carry;
        // Starting from 7 shows that the total is added to, not set.
        c.total = 7;
        advance(c, r.delta);
        EXPECT_EQ(c.ticks, r.ticks) << r.delta;
        EXPECT_NEAR(c.carry, r.left, 1e-5f) << r.delta;
        EXPECT_EQ(c.total, 7 + r.ticks);
    }
}

TEST(EffectClock, TwentyFiveTicksASecondAtSixtyFrames) {
    Clock c;
    Scene s;
    std::uint32_t ticks = 0;
    for (int i = 0; i < 600; ++i) {
        tick_clock(c, s, 1.0f / 60);
        ticks += c.ticks;
        // A frame of 1/60 s is shorter than a tick, so the carry plus one frame stays below two
        // ticks.
        EXPECT_LE(c.ticks, 1u);
    }
    // 600 frames are 10 s, and 10 / 0.04 is 250; one tick of slack covers float rounding.
    EXPECT_NEAR(double(ticks), 250.0, 1.0);
}

TEST(EffectClock, OnlyAFrameWithTicksStampsAndEmptiesTheTickLists) {
    Clock c;
    Scene s;
    s.tick = 99;
    s.marks.push_back({"Effect/a.OZJ", 99});
    s.cylinders.push_back({"Effect/b.OZJ", 99});
    s.lights.push_back({1, 2, 99});
    for (int i = 0; i < 4; ++i) {
        tick_clock(c, s, 0.008f);
        EXPECT_EQ(s.tick, 99u) << i;
        EXPECT_EQ(s.marks.size() + s.cylinders.size() + s.lights.size(), 3u) << i;
    }
    // Four frames made 0.032; the extra 0.0001 keeps rounding from leaving the sum just under
    // 0.04.
    tick_clock(c, s, 0.0081f);  // the fifth reaches 0.04
    EXPECT_EQ(c.ticks, 1u);
    EXPECT_EQ(s.tick, c.total);
    EXPECT_TRUE(s.marks.empty() && s.cylinders.empty() && s.lights.empty());
}

TEST(CameraShake, FallsToAFifthEveryTick) {
    EXPECT_NEAR(settle(10.0f, 0.04f), 2.0f, 1e-5f);
    // Three ticks leave 10 / 125 = 0.08, while 0.1 s stops short of the third tick and stays above
    // 0.1.
    EXPECT_LT(settle(10.0f, 0.12f), 0.1f);
    EXPECT_GT(settle(10.0f, 0.1f), 0.1f);
    EXPECT_LT(settle(-5.0f, 0.04f), 0.0f) << "a negative tilt keeps its sign";
}

struct Shake : FxApp {
    float degrees() { return app.world().resource<Quake>().degrees; }
    void raise(float d) { app.world().resource_mut<Quake>()->degrees = d; }
    glm::quat rotation() { return app.world().get<Transform>(camera).rotation; }
};

TEST_F(Shake, TiltsTheCameraAboutItsOwnXAxisAndSettles) {
    app.update();
    const glm::quat placed = rotation();
    raise(10.0f);
    app.update();
    // The angle between the placed and the shown rotation is the tilt of this frame.
    const float angle = glm::degrees(glm::angle(glm::inverse(placed) * rotation()));
    EXPECT_NEAR(angle, 10.0f, 0.01f);
    // Multiplying by the inverse of the placed rotation from the left gives the turn in the
    // camera's own frame; the other order would give a world axis.
    EXPECT_NEAR(glm::axis(glm::inverse(placed) * rotation()).x, 1.0f, 1e-4f);
    // The frame shows the full 10 degrees and leaves the settled 2 for the next one.
    EXPECT_NEAR(degrees(), 2.0f, 1e-4f);
    // Nothing resets the rotation here, so last frame's tilt has to be taken off before the new
    // one goes on. Summed up, 10 + 2 + 0.4 and so on would come to 12.5 degrees.
    frames(20);
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(placed) * rotation())), 0.001f)
        << "with nothing placing the camera, the tilt does not pile up";
}

TEST_F(Shake, SettlesWithoutACamera) {
    app.world().despawn(camera);
    app.update();
    raise(10.0f);
    frames(3);
    EXPECT_LT(degrees(), 0.1f);
}

}  // namespace
