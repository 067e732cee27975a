// The flying, falling and model-driving kinds and the fireworks, flames and blasts, each run by
// the tick driver one tick a frame on flat ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/events/tanker_shots.hpp"
#include "assets/animated.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "tests/effects/fixture.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Runs single effect kinds in a small test world and checks, after an exact number of ticks, what
// each has done to its position, speed and life, to its model's scale and brightness, and to the
// particles, sounds, spawned kinds and random seed. The fixture spawns bare actors as targets and
// empty models for kinds that drive one, and the tests pass those entities to the inherited spawn
// along with a starting life. Here one app.update() is one tick, while the SlowFrames variant
// packs three into a frame. Particles pile up in the scene between updates, so tests that count
// sprites per tick clear them first.
struct FxKinds : fx_test::KindsApp {
    Entity model(float scale = 1) {
        // The scale is the same on the three axes, which is what lets scale_of read x alone.
        Transform t;
        t.scale = glm::vec3(scale);
        return app.world().spawn(FxModel{}, t);
    }
    Entity actor(glm::vec3 at, std::uint16_t id = 300) {
        actors::Actor a;
        a.id = id;
        return app.world().spawn(std::move(a), Transform::from_translation(at));
    }
    // Tests dereference this pointer straight away, so call it for an effect known to be alive,
    // and ask again after an update.
    const Fx* fx(Entity e) { return app.world().try_get<Fx>(e); }
    float scale_of(Entity m) { return app.world().get<Transform>(m).scale.x; }
    int booms_heard() {
        int n = 0;
        // This sees the explosions of the latest update and not a running total: a quiet rock
        // reads 0 right after a loud one read 2. A test spanning several ticks has to add up the
        // counts itself.
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            n += m.value.path == "Sound/eExplosion.wav";
        return n;
    }
};

TEST_F(FxKinds, AnEnergyBoltBurstsWithinAHundredOfItsTarget) {
    // The targets lie 99 and 100 away along y. The 100 of height between bolt and actor adds
    // nothing, or 99 across would count as about 140.
    const Entity t1 = actor({1000, 1099, 0}), t2 = actor({3000, 1100, 0}, 301);
    const Entity near = spawn(kinds::EnergyBolt{}, 20, {1000, 1000, 100}, t1, std::nullopt, {0, 1, 0});
    const Entity far = spawn(kinds::EnergyBolt{}, 20, {3000, 1000, 100}, t2, std::nullopt, {0, 1, 0});
    app.update();
    EXPECT_FALSE(app.world().alive(near));
    ASSERT_TRUE(app.world().alive(far)) << "100 away is not near";
    // One tick moves the bolt 60, leaving it 40 from its target and still alive. The distance is
    // therefore tested before the move, and the burst waits for the next tick.
    EXPECT_FLOAT_EQ(fx(far)->pos.y, 1060);
}

TEST_F(FxKinds, AnEnergyBoltDimsOverItsLastTicks) {
    (void)spawn(kinds::EnergyBolt{}, 3, {1000, 1000, 100});
    // The glow here is 0.2 times the life left after the tick: 2, 1 and 0 give 0.4, 0.2 and 0. The
    // tick that ends the bolt still draws its sprite, at zero brightness.
    for (float want : {0.4f, 0.2f, 0.0f}) {
        scene().particles.clear();
        app.update();
        ASSERT_EQ(sprites("Effect/Thunder01.OZJ"), 1);
        EXPECT_NEAR(scene().particles.front().colour.x, want, 1e-6f);
    }
}

// Three effect ticks a frame, as on a slow machine.
struct SlowFrames : FxKinds {
    // This builds the app itself instead of calling the inherited SetUp, because the frame length
    // has to be chosen at build time. Three ticks in 120 ms make a tick 40 ms.
    void SetUp() override {
        build(login::Screen::Playing, std::chrono::milliseconds(120));
        app.update();
    }
};

TEST_F(SlowFrames, AnEffectThatEndsInAFramesFirstTickStepsNoFurther) {
    // With a life of 1 the bolt ends in the first of the frame's three ticks. If the driver went
    // on stepping it, the sprite count below would be 3.
    const Entity bolt = spawn(kinds::EnergyBolt{}, 1, {1000, 1000, 100});
    scene().particles.clear();
    app.update();
    EXPECT_FALSE(app.world().alive(bolt));
    EXPECT_EQ(sprites("Effect/Thunder01.OZJ"), 1) << "one tick's glow, not one for each tick of the frame";
}

TEST_F(FxKinds, DebrisBouncesOffTheGroundAndLosesLife) {
    struct Row {
        std::uint8_t toss;
        float z, speed;
        std::int32_t life;
        float want_z, want_speed;
        bool ends;
    };
    // A tick moves the stone by its old speed and then changes that speed. With toss 0, 50 + 2
    // gives 52 and 2 - 3 gives -1. In the first row 1 - 10 is below the ground, and -10 - 3 = -13
    // comes back as 6.5. The rows with toss 1 and 2 gain 0.5 instead of losing 3.
    const Row rows[] = {
        {0, 1, -10, 4, 0, 6.5f, true},     // under the ground: lifted, half its speed back, 4 ticks gone
        {0, 50, 2, 40, 52, -1, false},     // in the air: falls under gravity 3
        {2, 50, 2, 40, 52, 2.5f, false},   // thrown but rising
        {1, -50, 1, 40, -49, 1.5f, false}, // rising straight up never tests the ground
    };
    for (const Row& r : rows) {
        const Entity e = spawn(kinds::Debris{r.toss}, r.life, {1000, 1000, r.z});
        // Speed is not an argument of spawn, so the row's value is written in before the first
        // tick reads it.
        app.world().get_mut<Fx>(e)->speed = r.speed;
        app.update();
        // A stone that has ended has no Fx left to read, so for such a row the check stops at its
        // being gone.
        if (r.ends) {
            EXPECT_FALSE(app.world().alive(e)) << int(r.toss);
            continue;
        }
        ASSERT_TRUE(app.world().alive(e));
        EXPECT_FLOAT_EQ(fx(e)->pos.z, r.want_z) << int(r.toss);
        EXPECT_FLOAT_EQ(fx(e)->speed, r.want_speed) << int(r.toss);
        app.world().despawn(e);
    }
}

TEST_F(FxKinds, AMeteorFromFourHundredLandsInItsTenthTick) {
    const Entity e = spawn(kinds::Meteor{}, 40, {1000, 1000, 400});
    for (int i = 0; i < 9; ++i) app.update();
    ASSERT_TRUE(app.world().alive(e));
    // It has dropped 423 in nine ticks, 47 a tick on average, and is already under the ground yet
    // alive. The landing is handled in the tick after the one that crosses the ground.
    EXPECT_FLOAT_EQ(fx(e)->pos.z, -23);
    EXPECT_EQ(count<kinds::Debris>(), 0);
    app.update();
    EXPECT_FALSE(app.world().alive(e));
    EXPECT_EQ(count<kinds::Debris>(), 6) << "six stones thrown";
    EXPECT_EQ(booms_heard(), 1);
}

TEST_F(FxKinds, AFallingRockCrashesUnlessQuiet) {
    // Starting at height 10, the rock lands in its first tick, so one update shows the whole
    // crash.
    const Entity loud = spawn(kinds::FallingRock{0}, 40, {1000, 1000, 10});
    app.update();
    EXPECT_FALSE(app.world().alive(loud));
    EXPECT_EQ(count<kinds::SwellingModel>(), 1);
    EXPECT_EQ(count<kinds::Debris>(), 6);
    EXPECT_EQ(sprites("Effect/smoke01.OZJ"), 15);
    EXPECT_EQ(booms_heard(), 2) << "its own sound and the explosion's";
    // The loud rock's smoke would still be counted, so it is cleared here. Its six stones stay
    // alive, which is why the debris count below remains 6 and does not drop to 0.
    scene().particles.clear();
    const Entity quiet = spawn(kinds::FallingRock{1}, 40, {2000, 1000, 10});
    app.update();
    EXPECT_FALSE(app.world().alive(quiet));
    EXPECT_EQ(count<kinds::Debris>(), 6) << "no more stones";
    EXPECT_EQ(sprites("Effect/smoke01.OZJ"), 0);
    EXPECT_EQ(booms_heard(), 0);
}

TEST_F(FxKinds, ATankerShotLandsBelowEightyAndBurnsAtMostTwentyFourTicks) {
    // The start is 800 up and 800 to one side, the side depending on the second argument: 62 gives
    // -x, 183 gives +x and 7 gives +y. From x 1050 that makes 250.
    const auto [start, dir] = tanker_start({1050, 1050, 0}, 62);
    EXPECT_EQ(start, glm::vec3(250, 1050, 800));
    EXPECT_EQ(tanker_start({0, 0, 0}, 183).first, glm::vec3(800, 0, 800));
    EXPECT_EQ(tanker_start({0, 0, 0}, 7).first, glm::vec3(0, 800, 800));
    EXPECT_NEAR(glm::length(dir), 1, 1e-6f);
    const Entity high = spawn(kinds::TankerShot{}, 60, {1000, 1000, 80}, std::nullopt, std::nullopt, {0, 0, -1});
    const Entity low = spawn(kinds::TankerShot{}, 60, {2000, 1000, 79}, std::nullopt, std::nullopt, {0, 0, -1});
    app.update();
    // For this kind speed serves as a landed mark, 0 in flight and 1 on the ground. The shot from
    // 80 ends the tick at 20, well under the limit, and still counts as flying because the height
    // is tested before the move of 60.
    EXPECT_EQ(fx(high)->speed, 0) << "still in flight";
    EXPECT_FLOAT_EQ(fx(high)->pos.z, 20);
    EXPECT_EQ(fx(low)->speed, 1) << "landed";
    // Landing cuts the remaining life from 60 to 24 and puts the shot on the ground.
    EXPECT_EQ(fx(low)->life, 24);
    EXPECT_EQ(fx(low)->pos.z, 0);
    const float q = app.world().resource<Quake>().degrees;
    EXPECT_LE(q, 0.0f);
    EXPECT_GE(q, -0.8f);
    EXPECT_EQ(count<kinds::Flare>(), 1) << "its burning model";
}

TEST_F(FxKinds, AComboFlashGrowsUntilItsLastFiveTicks) {
    const Entity m = model();
    const Entity e = spawn(kinds::ComboFlash{}, 20, {1000, 1000, 50}, std::nullopt, m);
    app.update();
    // Tick n adds 0.1 x n to the scale: 1.1, then 1.3, then 1.6. The glow checked below is 1 / 1.4
    // after one tick.
    EXPECT_NEAR(scale_of(m), 1.1f, 1e-5f);
    EXPECT_NEAR(std::get<kinds::ComboFlash>(fx(e)->kind).glow, 0.7142857f, 1e-6f);
    app.update();
    EXPECT_NEAR(scale_of(m), 1.3f, 1e-5f);
    app.update();
    EXPECT_NEAR(scale_of(m), 1.6f, 1e-5f);
    // These make sixteen ticks in total. The first fifteen grow the model by 0.1 x (1 + ... + 15)
    // = 12, from 1 to 13. The sixteenth brings life to 4 and adds nothing.
    for (int i = 0; i < 13; ++i) app.update();
    EXPECT_EQ(fx(e)->life, 4);
    EXPECT_NEAR(scale_of(m), 13.0f, 1e-4f);
    app.update();
    EXPECT_NEAR(scale_of(m), 13.0f, 1e-4f) << "stays in the last ticks";
}

TEST_F(FxKinds, ModelsSwellByTheirRules) {
    const Entity cloud = model(1.9f), swell = model();
    (void)spawn(kinds::DriftingCloud{}, 15, {1000, 1000, 0}, std::nullopt, cloud);
    (void)spawn(kinds::RavenSwell{}, 15, {1000, 1000, 0}, std::nullopt, swell);
    app.update();
    EXPECT_NEAR(scale_of(cloud), 3.1f, 1e-5f);
    // The model was spawned at scale 1 and reads 0.8 after one tick, so this kind sets the scale
    // outright. The next tick is 0.2 higher.
    EXPECT_NEAR(scale_of(swell), 0.8f, 1e-5f);
    app.update();
    EXPECT_NEAR(scale_of(cloud), 3.2f, 1e-5f);
    EXPECT_NEAR(scale_of(swell), 1.0f, 1e-5f);
    // The drift starts from the model's own place at the origin, not from the effect at (1000,
    // 1000, 0): two ticks come to -2.4 in x and -3.6 in z.
    EXPECT_EQ(app.world().get<Transform>(cloud).translation, glm::vec3(-2.4f, 0, -3.6f)) << "it drifts";
}

TEST_F(FxKinds, APlayingModelIsLitThroughItsBrightnessNeverBelowZero) {
    // Unlike those from model(), these carry assets::Animated, and their light is read back from a
    // Brightness component.
    const Entity swell = app.world().spawn(FxModel{}, Transform{}, assets::Animated{});
    const Entity glow = app.world().spawn(FxModel{}, Transform{}, assets::Animated{});
    const Entity dark = app.world().spawn(FxModel{}, Transform{}, assets::Animated{});
    (void)spawn(kinds::RavenSwell{}, 15, {1000, 1000, 0}, std::nullopt, swell);
    (void)spawn(kinds::BurstPart{}, 3, {1000, 1000, 0}, std::nullopt, glow);
    (void)spawn(kinds::LastingGlow{1}, 40, {1000, 1000, 0}, std::nullopt, dark);  // 0.1 x (30 - 39)
    app.update();
    // Life 39 would give 0.1 x (30 - 39) = -0.9, which is held at 0. The swelling model's light is
    // multiplied by 2/3 each tick: 0.667, then 0.444.
    EXPECT_EQ(app.world().get<assets::Brightness>(dark).value, 0.0f);
    EXPECT_NEAR(app.world().get<assets::Brightness>(swell).value, 0.6666667f, 1e-6f);
    app.update();
    EXPECT_NEAR(app.world().get<assets::Brightness>(swell).value, 0.4444444f, 1e-6f);
    EXPECT_NEAR(app.world().get<assets::Brightness>(glow).value, 0.2f, 1e-6f) << "life 1 of 5";
}

// The kinds that light and size a model their creator made, each tick by its own rule.
TEST_F(FxKinds, ModelDrivingKindsLightAndSizeTheirModelTickByTick) {
    struct Look {
        // Counted from the spawn. Looks in a row must be in rising order, since the loop below can
        // only step forward.
        int tick;
        float light, scale;  // scale below 0: not checked
    };
    struct Row {
        const char* name;
        FxKind kind;
        std::int32_t life;
        std::vector<Look> looks;
    };
    // Many of these lights follow the life left. The overhead model shows life / 10, so 0.9 at
    // tick 1, and the swelling model life / 20, so 11 / 20 = 0.55. The ramping glow climbs 0.1 a
    // tick to 1, then follows life / 10 over its last ten ticks. The summon circle's glow climbs
    // to 1.9 at life 11 and drops to 1.0 at life 10, where life / 10 takes over.
    const Row rows[] = {
        {"overhead model without a target", kinds::OverheadModel{10, 0.1f}, 10, {{1, 0.9f, 0.3f}, {5, 0.5f, 0.7f}}},
        {"barrier capsule", kinds::BarrierCapsule{}, 20, {{1, 1.0f, -1}, {15, 0.5f, -1}}},
        {"cast circle", kinds::CastCircle{}, 30, {{1, 0.0f, 1.01f}, {10, 0.0f, 1.1f}}},
        {"swelling model", kinds::SwellingModel{0.04f, 20.0f}, 12, {{1, 0.55f, 1.04f}, {2, 0.5f, 1.08f}}},
        {"plunging model", kinds::PlungingModel{80}, 6, {{1, 0.25f, -1}, {5, 0.05f, -1}}},
        {"lasting glow that ramps", kinds::LastingGlow{0}, 250,
         {{1, 0.1f, -1}, {10, 1.0f, -1}, {240, 1.0f, -1}, {241, 0.9f, -1}, {250, 0.0f, -1}}},
        {"lasting glow of the summon circle", kinds::LastingGlow{1}, 30,
         {{1, 0.1f, -1}, {19, 1.9f, -1}, {20, 1.0f, -1}, {25, 0.5f, -1}}},
        {"rising spinner", kinds::RisingSpinner{}, 15, {{1, 0.7f, -1}, {14, 0.05f, -1}}},
        {"raven swell", kinds::RavenSwell{}, 15, {{1, 0.6666667f, 0.8f}, {2, 0.4444444f, 1.0f}}},
    };
    for (const Row& r : rows) {
        const Entity m = app.world().spawn(FxModel{}, Transform{}, assets::Animated{});
        const Entity e = spawn(r.kind, r.life, {1000, 1000, 500}, std::nullopt, m);
        int tick = 0;
        for (const Look& want : r.looks) {
            while (tick < want.tick) {
                app.update();
                ++tick;
            }
            const auto* b = app.world().try_get<assets::Brightness>(m);
            // A model without a Brightness component counts as unlit, so an expected 0 passes
            // whether the value is zero or absent.
            EXPECT_NEAR(b ? b->value : 0.0f, want.light, 1e-5f) << r.name << ", tick " << tick;
            if (want.scale >= 0) {
                EXPECT_NEAR(scale_of(m), want.scale, 1e-5f) << r.name << ", tick " << tick;
            }
        }
        // The effect may have run out by itself, as the ramping glow does at tick 250. The model
        // is looked up after the effect is removed, in case it went too.
        if (app.world().alive(e)) app.world().despawn(e);
        if (app.world().alive(m)) app.world().despawn(m);
    }
}

TEST_F(FxKinds, ModelDrivingKindsPlaceTheirModelByTheirRule) {
    const Entity target = actor({2000, 2000, 0});
    const Entity over = model(), plunge = model(), spinner = model();
    (void)spawn(kinds::OverheadModel{10, 0.1f}, 10, {1000, 1000, 0}, target, over, {0, -1, 0});
    const Entity p = spawn(kinds::PlungingModel{80}, 6, {1000, 1000, 500}, std::nullopt, plunge);
    const Entity s = spawn(kinds::RisingSpinner{}, 15, {1000, 1000, 100}, std::nullopt, spinner);
    app.update();
    // The direction (0, -1, 0) turns into (1, 0), so the model stands 10 along x from the target
    // and 120 above it, wherever the effect itself was spawned.
    EXPECT_EQ(app.world().get<Transform>(over).translation, glm::vec3(2010, 2000, 120)) << "10 along (-dir.y, dir.x)";
    EXPECT_FLOAT_EQ(fx(p)->pos.z, 420);
    EXPECT_EQ(app.world().get<Transform>(plunge).translation, fx(p)->pos);
    EXPECT_FLOAT_EQ(fx(s)->pos.z, 102);
    const glm::quat turned = app.world().get<Transform>(spinner).rotation;
    // A quaternion holds the sine of half the angle, and sin 10° is 0.17364818.
    EXPECT_NEAR(turned.z, 0.17364818f, 1e-6f) << "20 degrees about the world Z";
    app.update();
    // The first tick falls 80, from 500 to 420, and the second 140, to 280.
    EXPECT_FLOAT_EQ(fx(p)->pos.z, 280) << "60 more each tick";
    app.world().despawn(target);
    app.update();
    EXPECT_EQ(app.world().get<Transform>(over).translation, glm::vec3(2010, 2000, 120)) << "keeps its place";
    // Three ticks at 0.1 each on top of 0.2 give 0.5, so losing the target stops the following but
    // not the growth.
    EXPECT_NEAR(scale_of(over), 0.5f, 1e-5f) << "still grows";
}

TEST_F(FxKinds, AnIceCasingLastsWhileItsTargetIsIcedThenFades) {
    // The casing looks for this number in its target's buff list. While it is there, life simply
    // counts down from 400.
    buffs().lists[HERO] = {57};
    const Entity e = spawn(kinds::IceCasing{0, 0}, 400, {1000, 1000, 0}, hero);
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(fx(e)->life, 397);
    EXPECT_EQ(fx(e)->pos, fx_test::HERO_AT) << "on its target";
    buffs().lists[HERO] = {};
    app.update();
    // The tick that finds the buff gone sets life to 10 without also taking one off. Nine more
    // ticks leave 1, and the tenth ends it.
    EXPECT_EQ(fx(e)->life, 10);
    for (int i = 0; i < 9; ++i) app.update();
    ASSERT_TRUE(app.world().alive(e));
    app.update();
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(FxKinds, ASteeredModelWithoutItsRibbonEndsInItsSecondTick) {
    // Nothing in the test makes a ribbon with this number. The life of 60 rules out a natural end
    // in two ticks.
    const Entity e = spawn(kinds::SteeredModel{12345}, 60, {1000, 1000, 0});
    app.update();
    ASSERT_TRUE(app.world().alive(e));
    app.update();
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(FxKinds, ABoneGlowEndsAtOnceWhenItsTargetHasNoPose) {
    // actor() gives an Actor and a Transform and no pose, so there are no bones to place the glow
    // on, and it ends with most of its life of 40 unused.
    const Entity statue = actor({1000, 1050, 0});
    const Entity e = spawn(kinds::BoneGlow{0}, 40, {1000, 1000, 0}, statue);
    app.update();
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(FxKinds, AFireworkBurstsIntoOneHundredFiftyTwoSpritesAndKeepsItsDraws) {
    const auto first_tick = [&](std::size_t filler) {
        crowd(filler);
        // The entities are gathered first and removed afterwards, so that the world is not changed
        // while the query is walking it. Effects left over would add sprites and take draws of
        // their own.
        std::vector<Entity> old;
        for (auto [e, f] : app.world().query<Entity, const Fx>()) old.push_back(e);
        for (Entity e : old) app.world().despawn(e);
        // Both runs start from the same seed, so equal seeds afterwards mean an equal number of
        // draws.
        app.world().resource_mut<Roll>()->seed = 777;
        const Entity e = spawn(kinds::FireworkBurst{}, 30, {1000, 1000, 500});
        app.update();
        app.world().despawn(e);
        return std::pair{scene().particles.size() - filler, app.world().resource<Roll>().seed};
    };
    const auto [room, seed_room] = first_tick(0);
    EXPECT_EQ(room, 152u);
    const auto [full, seed_full] = first_tick(2950);
    // 2950 fillers and 50 sprites make 3000, where the scene stops accepting particles. The other
    // 102 are refused, but their draws are still taken, so a crowded scene does not shift later
    // random results.
    EXPECT_EQ(full, 50u);
    EXPECT_EQ(seed_room, seed_full) << "a refused push still takes its draws";
}

TEST_F(FxKinds, AFirecrackerPopShowsItsSevenFramesThenSinks) {
    const Entity e = spawn(kinds::FirecrackerPop{{1, 1, 1}, 0.5f, 0}, 15, {1000, 1000, 100});
    // Eight ticks for seven frames: the last frame is held. The eighth tick brings life from 15 to
    // 7, the first value below 8, so the pop has sunk by exactly 1.
    for (int frame : {0, 1, 2, 3, 4, 5, 6, 6}) {
        app.update();
        ASSERT_FALSE(scene().particles.empty());
        EXPECT_EQ(scene().particles.back().texture, internal::FIRECRACKERS[std::size_t(frame)]);
    }
    EXPECT_EQ(fx(e)->pos.z, 99) << "sinks once its life is below 8";
}

TEST_F(FxKinds, AFireRunnerExplodesInItsNinthTick) {
    (void)spawn(kinds::FireRunner{}, 10, {1000, 1000, 100});
    for (int i = 1; i <= 8; ++i) {
        // The seed has to be noted before the update, as the starting point for replaying the
        // tick's draws below.
        const std::uint32_t seed = app.world().resource<Roll>().seed;
        scene().particles.clear();
        app.update();
        EXPECT_EQ(booms_heard(), 0) << i;
        // Its two flames, one on each side, share one size: between 2 and 4 times (15 - life) / 20.
        ASSERT_EQ(sprites("Effect/Fire01.OZJ"), 2) << i;
        const Particle &left = scene().particles[0], &right = scene().particles[1];
        EXPECT_EQ(left.size, right.size) << i;
        // Life after tick i is 10 - i. Tick 1 gives (15 - 9) / 20 = 0.3 and sizes from 0.6 to 1.2,
        // while tick 8 gives 0.65 and sizes from 1.3 to 2.6.
        const float grown = float(15 - (10 - i)) / 20;
        EXPECT_GE(left.size, 2 * grown - 1e-5f) << i;
        EXPECT_LE(left.size, 4 * grown + 1e-5f) << i;
        EXPECT_FLOAT_EQ(left.pos.x - 1000, 1000 - right.pos.x) << i;
        // The tick's own draw, then size, unused, angle, unused, angle: six draws.
        Roll expected{seed};
        // Replays six draws on a separate Roll. One draw more or fewer in the tick would leave a
        // different seed and change the random values that follow.
        for (int n = 0; n < 6; ++n) (void)expected.draw();
        EXPECT_EQ(app.world().resource<Roll>().seed, expected.seed) << i;
    }
    app.update();
    EXPECT_EQ(booms_heard(), 1);
}

TEST_F(FxKinds, DeathBlastsExplodeSixTimesAroundThemselvesWithoutATarget) {
    const Entity gone = actor({0, 0, 0});
    const Entity e = spawn(kinds::DeathBlasts{}, 26, {1000, 1000, 0}, gone);
    // The target is removed before the first tick, so the blasts never have its position to use.
    app.world().despawn(gone);
    int heard = 0;
    for (int i = 0; i < 26; ++i) {
        app.update();
        // Added up after each update, because booms_heard forgets the earlier ones.
        heard += booms_heard();
    }
    EXPECT_EQ(heard, 6);
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(FxKinds, ACannonBallExplodesWithinSixtyAndGivesUpFarAway) {
    const Entity t = actor({1000, 1070, 0}), far_target = actor({5000, 1600, 0}, 301);
    const Entity ball = spawn(kinds::CannonBall{}, 100, {1000, 1000, 100}, t);
    const Entity lost = spawn(kinds::CannonBall{}, 100, {5000, 1000, 100}, far_target);
    app.update();
    ASSERT_TRUE(app.world().alive(ball));
    // The ball starts 70 from its target and moves 5, so at 65 it is still outside the range. The
    // second tick sets it off. As with the energy bolt, the 100 of height is not counted.
    EXPECT_FLOAT_EQ(fx(ball)->pos.y, 1005);
    EXPECT_FALSE(app.world().alive(lost));
    EXPECT_EQ(booms_heard(), 0) << "600 away ends without a blast";
    app.update();
    EXPECT_FALSE(app.world().alive(ball));
    EXPECT_EQ(booms_heard(), 1);
}

}  // namespace
