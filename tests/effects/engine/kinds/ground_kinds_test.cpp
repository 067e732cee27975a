// The ground spells, the flat circles and marker parts and the weapon sweeps, each run by the
// tick driver one tick a frame on flat ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/ground.hpp"
#include "effects/looks/marks.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/actors/actor.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Runs the ground spells, circles, marker parts and weapon sweeps one tick per app.update() and
// reads back what each tick left behind. An effect is spawned with a life that drops by one a
// tick, often with a model it moves or lights and an owner it follows. The results are read from
// the effect's own state, the model's Transform and Brightness, the Quake resource, and the shared
// scene. Particles pile up in the scene over ticks, while marks hold the last tick only, so tests
// that loop over rows clear the particles or let the old effects end before the next row.
struct GroundKinds : fx_test::KindsApp {
    // The tests that read a model's brightness use this animated model; the slash and fury strike
    // tests, which look only at the Transform, use the plain one below.
    Entity playing_model() { return app.world().spawn(FxModel{}, Transform{}, assets::Animated{}); }
    Entity still_model() { return app.world().spawn(FxModel{}, Transform{}); }
    Entity actor(glm::vec3 at) {
        actors::Actor a;
        a.id = 300;
        return app.world().spawn(std::move(a), Transform::from_translation(at));
    }
    // Callers dereference the result unchecked, so use it only while the effect still lives, and
    // ask again after each update instead of keeping the pointer.
    const Fx* fx(Entity e) { return app.world().try_get<Fx>(e); }
    // Returns copies in the order the scene holds them. Tests rely on that order when they index
    // the result, and must call this again after an update to see the new tick.
    std::vector<GroundMark> marks(std::string_view texture) {
        std::vector<GroundMark> out;
        for (const GroundMark& m : scene().marks)
            if (m.texture == texture) out.push_back(m);
        return out;
    }
    // The one mark of `texture` the last tick laid.
    GroundMark mark(std::string_view texture) {
        const auto all = marks(texture);
        EXPECT_EQ(all.size(), 1u) << texture;
        // A wrong count fails the test but does not stop it, so an empty result falls back to a
        // default mark instead of reading front() of an empty vector.
        return all.empty() ? GroundMark{} : all.front();
    }
    float brightness(Entity m) { return app.world().get<assets::Brightness>(m).value; }
};

// [SECTION] Ground spells, storms and boss models

TEST_F(GroundKinds, AnIceBurstEndsAfterItsTwentyFifthTickAndMistsFromItsFifth) {
    // The life of 50 is set well above 25 so that only the burst's own tick count can end it: 4 +
    // 20 updates leave it alive and the 25th removes it.
    const Entity e = spawn(kinds::IceBurst{}, 50, {1000, 1000, 0});
    for (int tick = 1; tick <= 4; ++tick) {
        app.update();
        EXPECT_EQ(sprites("Effect/smoke01.OZJ"), 0) << "no mist in tick " << tick;
    }
    int mist = 0;
    for (int tick = 5; tick <= 24; ++tick) {
        app.update();
        // Puffs stay in the scene for a while, so only those of age 1, laid in the tick just run,
        // are counted. The total need only be positive, so a tick without mist is allowed.
        mist += int(std::ranges::count_if(scene().particles, [](const Particle& p) {
            return p.texture == "Effect/smoke01.OZJ" && p.age == 1;
        }));
    }
    EXPECT_GT(mist, 0);
    ASSERT_TRUE(app.world().alive(e));
    app.update();
    EXPECT_FALSE(app.world().alive(e)) << "25 ticks whatever its life";
}

TEST_F(GroundKinds, AStormGlidesAlongItsHeadingOnTheGround) {
    auto& height = app.world().resource_mut<world::Map>()->terrain.height;
    // The index modulo 256 is the cell's x. A cell is 100 units wide, so the height at x is x /
    // 10: 101 at x = 1010, 102 at x = 1020.
    for (std::size_t i = 0; i < height.size(); ++i) height[i] = float(i % 256) * 10;  // rises 10 a cell along x
    const Entity m = playing_model();
    const Entity e = spawn(kinds::Storm{}, 59, {1000, 1000, 100}, std::nullopt, m, {1, 0, 0});
    for (float x : {1010.0f, 1020.0f}) {
        app.update();
        EXPECT_FLOAT_EQ(fx(e)->pos.x, x);
        EXPECT_NEAR(fx(e)->pos.z, x / 10, 1e-3f) << "the ground under it";
        // The model must sit exactly where the effect is, height included, so both have to be
        // moved in the same tick.
        EXPECT_EQ(app.world().get<Transform>(m).translation, fx(e)->pos);
    }
    EXPECT_NEAR(brightness(m), 5.7f, 1e-5f);
}

TEST_F(GroundKinds, AFireCircleBrightensForTenTicksThenDims) {
    const Entity m = playing_model();
    (void)spawn(kinds::FireCircle{}, 40, {1000, 1000, 0}, std::nullopt, m);
    // Up to tick 10 the brightness is a tenth of the tick number. From tick 11 it is a tenth of
    // the life left, so it jumps first: 40 - 11 = 29 gives 2.9, then 2.8.
    const std::pair<int, float> rows[] = {{1, 0.1f}, {2, 0.2f}, {10, 1.0f}, {11, 2.9f}, {12, 2.8f}};
    int done = 0;
    for (auto [tick, want] : rows) {
        // The ticks in the rows count from the spawn, so only the ticks still missing are run
        // before each check.
        for (; done < tick; ++done) app.update();
        EXPECT_NEAR(brightness(m), want, 1e-5f) << "tick " << tick;
        const float q = app.world().resource<Quake>().degrees;  // settled a little after the tick
        EXPECT_TRUE(q >= -0.6f && q < 0) << q;
    }
}

TEST_F(GroundKinds, AFlareDecalIsFullSizeAndDimsFromLifeFourteen) {
    (void)spawn(kinds::Flare{}, 16, {1000, 1000, 0});
    // Life 16 becomes 15, 14 and 13 over the three ticks. The colour is full down to 14 and then
    // life / 14, so the third tick is the first dimmer one.
    for (float want : {1.0f, 1.0f, 13.0f / 14}) {
        app.update();
        const GroundMark g = mark("Effect/Flare.OZJ");
        EXPECT_EQ(g.size, 560);
        EXPECT_NEAR(g.colour.r, want, 1e-6f);
        EXPECT_NEAR(g.colour.b, 0.3f * want, 1e-6f);
    }
}

TEST_F(GroundKinds, AFlameDecalTurnsWithItsHeading) {
    // The decal's angle is minus the turn from (0, -1, 0): (1, 0, 0) lies a quarter turn
    // counterclockwise from it and gives -90.
    const std::pair<glm::vec3, float> rows[] = {{{0, -1, 0}, 0}, {{1, 0, 0}, -90}, {{0, 1, 0}, -180}};
    for (auto [dir, want] : rows) {
        const Entity e = spawn(kinds::Flame{}, 40, {1000, 1000, 0}, std::nullopt, std::nullopt, dir);
        app.update();
        const GroundMark g = mark("Effect/Flame01.OZJ");
        EXPECT_NEAR(g.angle, want, 1e-4f) << dir.x;
        EXPECT_TRUE(g.colour.r >= 0.8f && g.colour.r <= 1.1f);
        EXPECT_EQ(sprites("Effect/Flame01.OZJ"), 6) << "six flames a tick";
        // Without this the next heading would find two decals where mark() expects one, and twelve
        // flames instead of six.
        app.world().despawn(e);
        scene().particles.clear();
    }
}

TEST_F(GroundKinds, APoisonCloudLightsTheGroundOnlyWithAModel) {
    (void)spawn(kinds::PoisonCloud{}, 40, {1000, 1000, 0});
    app.update();
    EXPECT_TRUE(scene().lights.empty());
    (void)spawn(kinds::PoisonCloud{}, 40, {1000, 1000, 0}, std::nullopt, playing_model());
    app.update();
    // The first cloud, which has no model, is still alive here, so a single light shows that only
    // the one with a model adds it.
    ASSERT_EQ(scene().lights.size(), 1u);
    EXPECT_GT(scene().lights[0].colour.g, scene().lights[0].colour.r);
}

TEST_F(GroundKinds, APowerWaveAdvancesSixtyAndPuffsFourTimes) {
    const Entity e = spawn(kinds::PowerWave{}, 20, {1000, 1000, 0}, std::nullopt, std::nullopt, {0, 1, 0});
    app.update();
    EXPECT_EQ(fx(e)->pos, glm::vec3(1000, 1060, 0));
    EXPECT_EQ(sprites("Effect/smoke01.OZJ"), 4);
}

TEST_F(GroundKinds, TheZodoTornadoTurnsItsModelAndFadesFromLifeThirty) {
    const Entity m = playing_model();
    // Life 32 makes the first tick reach 31, still at full level, and the second reach 30, where
    // the level is first divided by 1.1.
    const Entity e = spawn(kinds::ZodoTornado{{2000, 2000, 0}, 1.0f}, 32, {2000, 2000, 0}, std::nullopt, m);
    app.update();
    EXPECT_EQ(std::get<kinds::ZodoTornado>(fx(e)->kind).level, 1.0f) << "life 31 still full";
    app.update();
    EXPECT_NEAR(std::get<kinds::ZodoTornado>(fx(e)->kind).level, 1 / 1.1f, 1e-6f);
    EXPECT_NEAR(brightness(m), 1 / 1.1f, 1e-6f);
    const glm::quat turned = app.world().get<Transform>(m).rotation;
    // Two ticks have run, so the angle from the unturned pose is 2 * 30 = 60.
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 60, 1e-3f) << "30 degrees a tick";
    for (const Joint& j : scene().joints) {
        EXPECT_NEAR(glm::length(j.dir), 1, 1e-5f);
        EXPECT_EQ(j.dir.z, 0);
    }
}

TEST_F(GroundKinds, TheZodoSpinnerShakesEveryTickAndNeverShrinksBelowAFloor) {
    const Entity m = playing_model();
    const Entity e = spawn(kinds::ZodoSpinner{1.0f, 1.0f}, 40, {2000, 2000, 0}, std::nullopt, m);
    // Thirty ticks take the life from 40 to 10, which covers the dimming from life 20 as well as
    // enough shrinking to meet the floor of 0.3.
    for (int i = 0; i < 30; ++i) {
        app.update();
        const float q = app.world().resource<Quake>().degrees;
        EXPECT_TRUE(q < 0 && q >= -3.0f) << q;  // settled a little after the tick, never 0
        const float s = std::get<kinds::ZodoSpinner>(fx(e)->kind).size;
        EXPECT_GE(s, 0.3f);
        EXPECT_EQ(app.world().get<Transform>(m).scale, glm::vec3(s));
    }
    EXPECT_LT(std::get<kinds::ZodoSpinner>(fx(e)->kind).level, 1.0f) << "dims from life 20";
}

// [SECTION] Circles, rings, pillars and the move marker

TEST_F(GroundKinds, ASummonCircleGrowsFifteenATickAndFadesOverItsLastFive) {
    // Two circles live side by side, one with an owner and one without, so two marks are expected
    // each tick. The first spawned is the one checked in detail.
    const Entity owner = actor({1000, 1000, 0});
    (void)spawn(kinds::SummonCircle{{0.4f, 0.6f, 1.0f}}, 20, {1000, 1000, 0}, owner);
    (void)spawn(kinds::SummonCircle{{0.4f, 0.6f, 1.0f}}, 20, {5000, 1000, 0});
    struct Row {
        int tick;
        float size, scale;
    };
    // The size is 15 times the tick. The colour is scaled by life / 5 once the life is below 5:
    // tick 16 leaves life 4 and gives 0.8, and tick 20 leaves life 0, where the circle is still
    // laid but black.
    const Row rows[] = {{1, 15, 1}, {15, 225, 1}, {16, 240, 0.8f}, {20, 300, 0}};
    int done = 0;
    for (const Row& r : rows) {
        for (; done < r.tick; ++done) app.update();
        const auto circles = marks("Effect/Magic_Ground2.OZJ");
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_EQ(circles[0].size, r.size) << "tick " << r.tick;
        // Blue is compared because the tint's blue is 1, so the value read is the fade itself.
        EXPECT_NEAR(circles[0].colour.b, r.scale, 1e-6f) << "tick " << r.tick;
    }
    EXPECT_GT(std::ranges::count_if(scene().joints, [](const Joint& j) { return j.texture == "Effect/JointEnergy01.OZJ"; }), 0)
        << "ribbons home on the owner";
}

TEST_F(GroundKinds, ASummonCircleWithoutATargetHasNoRibbons) {
    (void)spawn(kinds::SummonCircle{{1, 1, 1}}, 20, {1000, 1000, 0});
    app.update();
    EXPECT_TRUE(scene().joints.empty());
    // The circle is still drawn; a missing target takes away the ribbons only.
    EXPECT_EQ(marks("Effect/Magic_Ground2.OZJ").size(), 1u);
}

TEST_F(GroundKinds, AShockwaveRingWidensAHundredATickAsItFades) {
    (void)spawn(kinds::ShockwaveRing{2.5f, {1, 1, 1}}, 10, {1000, 1000, 0});
    for (int i = 0; i < 10; ++i) {
        app.update();
        const GroundMark g = mark("Effect/Shockwave.OZJ");
        // The start size is the ring's scale times 100, 2.5 giving 250. The colour is the life
        // left over 10, so the tenth tick lays a ring of size 1150 with colour 0.
        EXPECT_FLOAT_EQ(g.size, 250.0f + 100.0f * float(i));
        EXPECT_NEAR(g.colour.r, 0.9f - 0.1f * float(i), 1e-6f);
    }
}

TEST_F(GroundKinds, ASparkPillarStandsEighteenSparksHighTheLowestLargest) {
    (void)spawn(kinds::SparkPillar{}, 10, {1000, 1000, 0});
    app.update();
    std::vector<Particle> sparks;
    for (const Particle& p : scene().particles)
        if (p.texture == "Effect/Spark03.OZJ") sparks.push_back(p);
    ASSERT_EQ(sparks.size(), 18u);
    EXPECT_EQ(sparks[0].size_step, -2);
    // A particle is already aged in the tick that lays it, so a spark made with life 2 is read
    // back with 1.
    EXPECT_EQ(sparks[0].life, 2 - 1) << "two ticks, one gone";
    EXPECT_NEAR(sparks[0].colour.r, 1.0f, 1e-6f) << "(life + 1) tenths";
    EXPECT_GT(sparks[0].size, sparks[1].size);
    // If both sparks lose the same step of 2, the difference stays what it was when they were
    // laid: 12 - 6 before, 10 - 4 after.
    EXPECT_NEAR(sparks[0].size - sparks[1].size, 6, 1e-4f) << "twice the others before shrinking";
}

TEST_F(GroundKinds, AMagicCircleTurnsItsTwoWallsFourDegreesATickAgainstEachOther) {
    (void)spawn(kinds::MagicCircle{}, 20, {1000, 1000, 0});
    for (int i = 0; i < 2; ++i) {
        app.update();
        // The angle comes from the scene's tick and not from the circle's own age, so circles
        // spawned at different times turn in step. It wraps at a full turn: tick 95 gives 380 %
        // 360 = 20.
        const float a = float((scene().tick * 4) % 360);
        ASSERT_EQ(scene().cylinders.size(), 2u);
        EXPECT_EQ(scene().cylinders[0].angle, a);
        EXPECT_EQ(scene().cylinders[1].angle, -a);
        EXPECT_EQ(scene().cylinders[0].bottom_radius, 90);
        EXPECT_EQ(scene().cylinders[0].top_radius, 130);
        EXPECT_EQ(scene().cylinders[0].height, 200);
    }
}

TEST_F(GroundKinds, TheMoveMarkerLeavesTwoPinsThatLiveTheirOwnTwentyTicks) {
    const Entity m = playing_model();
    const Entity marker = spawn(kinds::MoveMarker{}, 30, {1000, 1000, 0}, std::nullopt, m);
    // Life 30 reaches 15 here, and the first pin is laid. The second comes with the marker's last
    // tick, so it is spawned although the marker itself is gone after that update.
    for (int i = 0; i < 15; ++i) app.update();
    EXPECT_EQ(count<kinds::MarkerPin>(), 1) << "at life 15";
    for (int i = 0; i < 15; ++i) app.update();
    EXPECT_FALSE(app.world().alive(marker));
    EXPECT_EQ(count<kinds::MarkerPin>(), 2) << "and in its last tick";
    int parts = 0;
    // The pins must carry MarkerPart as well as their Fx, so this query has to find both of them.
    for (auto [f, part] : app.world().query<const Fx, const MarkerPart>()) parts += std::holds_alternative<kinds::MarkerPin>(f.kind);
    EXPECT_EQ(parts, 2);
    // The first pin, laid in tick 15, has used up its 20 ticks by now; the second, laid in tick
    // 30, has one left.
    for (int i = 0; i < 19; ++i) app.update();
    EXPECT_EQ(count<kinds::MarkerPin>(), 1) << "the last pin is still shrinking";
}

TEST_F(GroundKinds, TheMoveMarkerDimsItsModelOverItsLastTenTicks) {
    const Entity m = playing_model();
    (void)spawn(kinds::MoveMarker{}, 12, {1000, 1000, 0}, std::nullopt, m);
    // Life 12 becomes 11, 10 and 9. The loss of 0.05 a tick starts at life 10, so the first tick
    // is still at full brightness.
    for (float want : {1.0f, 0.95f, 0.9f}) {
        app.update();
        EXPECT_NEAR(brightness(m), want, 1e-6f);
    }
}

TEST_F(GroundKinds, AMarkerPinShrinksAndFadesInItsLastTenTicks) {
    const Entity e = spawn(kinds::MarkerPin{1.2f, 1.0f, 1.0f}, 12, {1000, 1000, 0});
    app.update();  // life 11
    // The scale loses 0.04 a tick even before the fade starts: 1.2 becomes 1.16, drawn at 100
    // times that.
    EXPECT_FLOAT_EQ(mark("Effect/cursorpin01.OZJ").size, 116);
    EXPECT_EQ(std::get<kinds::MarkerPin>(fx(e)->kind).alpha, 1.0f);
    app.update();  // life 10
    const auto& k = std::get<kinds::MarkerPin>(fx(e)->kind);
    EXPECT_NEAR(k.alpha, 0.95f, 1e-6f);
    EXPECT_NEAR(k.level, 0.95f, 1e-6f);
    // Alpha and level are both 0.95 here, yet the colour holds that factor once; multiplying by
    // both would give 0.7 * 0.9025.
    EXPECT_NEAR(mark("Effect/cursorpin01.OZJ").colour.g, 0.7f * 0.95f, 1e-6f);
}

TEST_F(GroundKinds, AMarkerPinEndsOnceItsScaleIsSpent) {
    // The scale goes from 0.26 to 0.22, above the limit of 0.2, and then to 0.18, which ends the
    // pin with 18 ticks of life to spare.
    const Entity e = spawn(kinds::MarkerPin{0.26f, 1.0f, 1.0f}, 20, {1000, 1000, 0});
    app.update();
    ASSERT_TRUE(app.world().alive(e));
    app.update();
    EXPECT_FALSE(app.world().alive(e)) << "0.2 or less";
}

TEST_F(GroundKinds, ABobbingPinBouncesBetweenAboutThreeQuartersAndOnePointEight) {
    // With the flag false the pin starts by shrinking. It loses 0.15 a tick from 1.8 to 0.75 in
    // seven ticks, climbs back in seven more and turns again, so 16 ticks show both turning
    // points.
    const Entity e = spawn(kinds::BobbingPin{false, 1.8f}, 40, {1000, 1000, 0});
    std::vector<float> seen;
    for (int i = 0; i < 16; ++i) {
        app.update();
        seen.push_back(std::get<kinds::BobbingPin>(fx(e)->kind).scale);
        EXPECT_NEAR(mark("Effect/cursorpin02.OZJ").size, seen.back() * 100, 1e-3f);
    }
    const float want[] = {1.65f, 1.5f, 1.35f, 1.2f, 1.05f, 0.9f, 0.75f, 0.9f,
                          1.05f, 1.2f, 1.35f, 1.5f, 1.65f, 1.8f, 1.65f, 1.5f};
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-4f) << "tick " << i + 1;
}

TEST_F(GroundKinds, ImpactRingsTurnBothWaysAndFadeLate) {
    const Entity e = spawn(kinds::ImpactRings{1.0f, 1.0f}, 12, {1000, 1000, 0});
    app.update();
    auto rings = marks("Effect/empact01.OZJ");
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].size, 80);
    EXPECT_EQ(rings[0].angle, -2);
    // The second ring is 1.2 times the first and turns the other way by the same amount.
    EXPECT_EQ(rings[1].size, 96);
    EXPECT_EQ(rings[1].angle, 2);
    EXPECT_EQ(rings[0].colour.r, 1.0f) << "life 11: not fading yet";
    app.update();
    const auto& k = std::get<kinds::ImpactRings>(fx(e)->kind);
    EXPECT_NEAR(k.alpha, 0.95f, 1e-6f);
    // The marks are fetched again because `rings` holds copies from the first tick. The level is
    // read from the effect, so this checks that the colour is the product of level and alpha.
    EXPECT_NEAR(marks("Effect/empact01.OZJ")[0].colour.r, k.level * k.alpha, 1e-6f);
}

// [SECTION] Weapon sweeps

TEST_F(GroundKinds, ADelayedSlashWaitsThenCirclesItsOwner) {
    const Entity owner = actor({1000, 1000, 0});
    const Entity m = still_model();
    // The slash waits 3 ticks, then starts at angle 90 on a circle of radius 150.
    const Entity e = spawn(kinds::TwistingSlash{3, 90, 150}, 28, {500, 500, 0}, owner, m);
    for (int i = 0; i < 3; ++i) {
        app.update();
        EXPECT_EQ(fx(e)->pos, glm::vec3(500, 500, 0)) << "waiting, tick " << i + 1;
        EXPECT_TRUE(scene().particles.empty());
        // The life runs down during the wait too, so a longer delay leaves fewer ticks for the
        // sweep.
        EXPECT_EQ(fx(e)->life, 27 - i);
    }
    app.update();
    EXPECT_NEAR(fx(e)->pos.x, 1000, 1e-3f);
    // The position uses the angle before this tick's step: 90 degrees puts it 150 along y from the
    // owner. Only then does the angle drop by 18 to 72.
    EXPECT_NEAR(fx(e)->pos.y, 1150, 1e-3f);
    EXPECT_FLOAT_EQ(std::get<kinds::TwistingSlash>(fx(e)->kind).angle, 72);
    const Transform t = app.world().get<Transform>(m);
    EXPECT_NEAR(t.translation.z, 100, 1e-4f);
    const glm::quat want = glm::angleAxis(glm::radians(90.0f - 30), glm::vec3(0, 0, 1)) *
                           glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation, want)), 1, 1e-5f) << "the first active tick turns by angle - 30";
    app.update();
    const glm::quat next = glm::angleAxis(glm::radians(72.0f - 90), glm::vec3(0, 0, 1)) *
                           glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(std::fabs(glm::dot(app.world().get<Transform>(m).rotation, next)), 1, 1e-5f) << "then angle - 18 - 90";
}

TEST_F(GroundKinds, ASlashWithoutItsOwnerSaysSoOnceAndWandersOnItsOwnCircle) {
    support::LogCapture log;
    const Entity e = spawn(kinds::TwistingSlash{0, 0, 150}, 25, {500, 500, 0});
    app.update();
    EXPECT_FLOAT_EQ(fx(e)->pos.x, 650);
    app.update();
    // With no owner the circle is centred on the slash's own last position, which the first tick
    // moved to x = 650. The centre therefore shifts every tick.
    EXPECT_NEAR(fx(e)->pos.x, 650 + 150 * std::cos(glm::radians(-18.0f)), 1e-3f);
    EXPECT_EQ(log.count(TWISTING_LOST), 1);
}

TEST_F(GroundKinds, TheFurySwingFollowsItsTable) {
    struct Row {
        std::int32_t l;
        float reach, height;
    };
    // The rows sit on both sides of the jumps. Between 20 and 16 the height gains 8 a step and the
    // reach follows 260 times a sine that opens 15 degrees a step: 19 gives sin 15, or 67.29, and
    // 16 gives sin 60, or 225.17. At 15 the height flips to -98.
    const Row rows[] = {{25, 0, 50},       {21, 0, 50},    {20, 0, 58},      {19, 67.29f, 66}, {16, 225.17f, 90},
                        {15, 183.85f, -98}, {10, 183.85f, -138}, {9, 67.29f, -130}, {2, -260, -74}, {1, -251.14f, -66}};
    for (const Row& r : rows) {
        const internal::Swing s = internal::swing(r.l);
        EXPECT_NEAR(s.reach, r.reach, 0.01f) << r.l;
        EXPECT_FLOAT_EQ(s.height, r.height) << r.l;
    }
}

// One row of input (variant, map, cell attribute) and the pieces expected from it. The cracks are
// written as sums so that the last term, the 10 side cracks, can be seen to drop out on blocked
// cells.
struct Strike {
    std::uint8_t variant;
    std::uint16_t map;
    std::uint8_t attribute;
    int tails, clouds;
    float blow_height;
    int min_cracks, max_cracks;
};

TEST_F(GroundKinds, TheFuryStrikeThrowsTailsCracksTheGroundAndOpensAStoneRing) {
    const Strike rows[] = {
        {0, 0, 0, 8, 1, 25, 3 + 40 + 10, 3 + 40 + 10},
        {1, 24, 0, 0, 0, 100, 3 + 40 + 10, 3 + 40 + 10},  // reduced and raised
        {0, 0, 2, 8, 1, 25, 3 + 40, 3 + 40},               // no side cracks on blocked cells
    };
    for (const Strike& r : rows) {
        // Writing past change detection keeps the new number and attributes from being taken for a
        // map change by systems that watch for one.
        auto& map = app.world().resource_mut<world::Map>().bypass_change_detection();
        map.number = r.map;
        // Every cell gets the attribute, so it applies wherever a crack lands.
        map.terrain.attr.assign(vorn::CELLS, r.attribute);
        const Entity e = spawn(kinds::FuryStrike{r.variant}, 20, {1000, 1000, 0});
        app.world().insert(e, Fall{{1025, 1080, 0}, 0});
        for (int i = 0; i < 10; ++i) app.update();
        // The blast is looked for after the tenth tick, at life 10; the tails, clouds and cracks
        // are counted one tick later.
        const auto blast = std::ranges::find_if(scene().particles,
                                                [](const Particle& p) { return p.texture == "Effect/Explotion01.OZJ"; });
        ASSERT_NE(blast, scene().particles.end());
        EXPECT_FLOAT_EQ(blast->pos.z, r.blow_height) << int(r.variant);
        app.update();
        EXPECT_EQ(count<kinds::PlungingModel>(), r.tails) << int(r.variant);
        EXPECT_EQ(count<kinds::DriftingCloud>(), r.clouds) << int(r.variant);
        const int cracks = count<kinds::SinkingCrack>();
        EXPECT_GE(cracks, r.min_cracks);
        EXPECT_LE(cracks, r.max_cracks);
        int blows = 0;
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            blows += m.value.path == "Sound/eRageBlow_3.wav";
        EXPECT_EQ(blows, 1);
        frames(60);  // every piece ends before the next row
        ASSERT_EQ(count<kinds::SinkingCrack>(), 0);
        // The search above takes the first blast it finds, so one left over from this row would be
        // measured in the next.
        scene().particles.clear();
    }
}

TEST_F(GroundKinds, TheFuryStrikeHidesItsWeaponForItsLastTenTicks) {
    const Entity m = still_model();
    const Entity e = spawn(kinds::FuryStrike{1}, 20, {1000, 1000, 0}, std::nullopt, m, {0, -1, 0});
    app.world().insert(e, Fall{{1000, 1000, 0}, 0});
    app.update();
    Transform t = app.world().get<Transform>(m);
    EXPECT_EQ(t.scale, glm::vec3(1));
    // The first tick reads the swing at 20, the life before the tick took one, so the model stands
    // at the swing's 58 plus 200.
    EXPECT_NEAR(t.translation.z, 58 + 200, 1e-3f) << "L 20: no reach, height 58";
    for (int i = 0; i < 9; ++i) app.update();
    // The weapon is hidden by a scale of zero; its entity stays, so the Transform can still be
    // read.
    EXPECT_EQ(app.world().get<Transform>(m).scale, glm::vec3(0)) << "life 10";
}

}  // namespace
