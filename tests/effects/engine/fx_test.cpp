// The effect tick driver in the effect chain: ticks per frame with their stamps, life and age,
// the end with the model, the context (target, nearness, ground), the model stage's turns, the
// start delay of a twisting slash, and the explosion sounds also in a frame without a tick.
#include <gtest/gtest.h>

#include <chrono>

#include "effects/engine/flight.hpp"
#include "effects/engine/fx.hpp"
#include "tests/effects/fixture.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

struct Driver : fx_test::FxApp {
    // The model comes before the target here, but Fx takes the target first; mixing them up
    // compiles, as both are optional entities.
    Entity spawn(FxKind kind, std::int32_t life, std::optional<Entity> model = std::nullopt,
                 std::optional<Entity> target = std::nullopt) {
        Fx fx{std::move(kind), target, model, life};
        fx.pos = {1000, 1000, 0};
        return app.world().spawn(std::move(fx), Transform::from_translation(fx.pos));
    }
    Entity model() { return app.world().spawn(FxModel{}, Transform{}); }
    const Fx* fx(Entity e) { return app.world().try_get<Fx>(e); }
    std::vector<audio::SfxAt> sounds() {
        std::vector<audio::SfxAt> out;
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer()) out.push_back(m.value);
        return out;
    }
};

TEST_F(Driver, AFrameOfThreeTicksVisitsEveryEffectThreeTimes) {
    app.update();
    const Entity e = spawn(kinds::Flare{}, 100);
    // 120 ms are exactly three ticks, so the effect is run three times in one update: age 0 to 3,
    // life 100 to 97.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(120)));
    app.update();
    EXPECT_EQ(clock().ticks, 3u);
    EXPECT_EQ(fx(e)->age, 3);
    EXPECT_EQ(fx(e)->life, 97);
    EXPECT_EQ(scene().tick, clock().total) << "the last tick carries the total";
}

TEST_F(Driver, LifeOneRunsOneTickAndEndsWithItsModel) {
    app.update();
    const Entity m = model();
    const Entity e = spawn(kinds::Flare{}, 1, m);
    // One tick takes life from 1 to 0, and the effect and its model are both gone by the end of
    // the same frame.
    app.update();
    EXPECT_FALSE(app.world().alive(e));
    EXPECT_FALSE(app.world().alive(m));
    const Entity gone_model = model();
    const Entity other = spawn(kinds::Flare{}, 2, gone_model);
    // The effect still holds the id of the despawned model when it ends two ticks later, so ending
    // must cope with a dead entity.
    app.world().despawn(gone_model);
    frames(2);
    EXPECT_FALSE(app.world().alive(other)) << "a model gone first is tolerated";
}

TEST_F(Driver, TheModelFollowsWithItsKindsTurn) {
    app.update();
    const Entity follow = model(), turned = model(), own = model();
    spawn(kinds::SummonCircle{}, 50, follow);
    spawn(kinds::Debris{}, 50, turned);
    spawn(kinds::Flare{}, 50, own);
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(80)));
    app.update();
    EXPECT_EQ(app.world().get<Transform>(follow).translation, glm::vec3(1000, 1000, 0));
    EXPECT_EQ(app.world().get<Transform>(own).translation, glm::vec3(0)) << "an own kind places its model itself";
    const glm::quat r = app.world().get<Transform>(turned).rotation;
    // The turn belongs to the tick, not the frame: 80 ms are two ticks, so 31.51 degrees are
    // applied twice, 63.02 in all. The axis of -x below means a negative turn about x.
    EXPECT_NEAR(glm::degrees(glm::angle(r)), 2 * 31.51f, 0.01f) << "turned once each of the two ticks";
    EXPECT_NEAR(glm::axis(r).x, -1.0f, 1e-4f);
}

TEST_F(Driver, ATwistingSlashWaitsForItsDelay) {
    app.update();
    const Entity e = spawn(kinds::TwistingSlash{3, 0, 150}, 1);
    frames(3);
    ASSERT_TRUE(app.world().alive(e)) << "not ended while its age is within the delay";
    // Life keeps counting down during the delay, 1 to -2 in three ticks, so life at or below zero
    // alone must not end this kind. The fourth tick takes the age past the delay and ends it.
    EXPECT_EQ(fx(e)->life, -2);
    app.update();
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(Driver, ExplosionSoundsPlayEveryFrameOnceEach) {
    app.update();
    // A 1 ms frame holds no tick, which shows that the explosion points are played outside the
    // tick loop. The list must be emptied as they play, or the next frame would repeat them.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(1)));
    scene().boom({1, 2, 3});
    scene().boom({4, 5, 6});
    app.update();
    EXPECT_EQ(clock().ticks, 0u);
    const auto s = sounds();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].path, "Sound/eExplosion.wav");
    EXPECT_EQ(s[1].pos, glm::vec3(4, 5, 6));
    EXPECT_TRUE(scene().booms.empty());
}

TEST_F(Driver, SpawnedUnderTheMapRootFlightForKindsZeroAndOne) {
    app.update();
    // A system that spawns through the effect parameter, run once.
    app.add_systems(engine::app::Update, [](Fxs fxs, engine::ecs::Local<bool> done) {
        if (*done) return;
        *done = true;
        spawn_fx(fxs, kinds::FireBall{}, 60, {5, 6, 7}, {0, -1, 0});
        spawn_fx(fxs, kinds::Flame{}, 40, {5, 6, 7}, {0, -1, 0});
    });
    app.update();
    int flights = 0, fxs = 0;
    // The query requires a parent, so an effect spawned outside the hierarchy would be missed and
    // the count would fall short of 2. Has yields a bool without filtering, so both effects are
    // visited and the one with a Flight adds 1.
    for (auto [e, fx, child, flight] :
         app.world().query<Entity, const Fx, const engine::ecs::ChildOf, engine::ecs::Has<Flight>>()) {
        ++fxs;
        flights += flight;
        EXPECT_EQ(child.parent, root);
        EXPECT_EQ(fx.age, 0) << "first run next frame";
        // The direction given at the spawn does not become a velocity by itself.
        EXPECT_EQ(fx.vel, glm::vec3(0));
    }
    EXPECT_EQ(fxs, 2);
    EXPECT_EQ(flights, 1);
}

struct Context : fx_test::FxApp {};

TEST_F(Context, TargetNearnessAndGround) {
    auto& terrain = app.world().resource_mut<world::Map>()->terrain;
    terrain.height.assign(vorn::CELLS, 0.0f);
    terrain.height[0] = 40;  // the corner cell, read by every point before the map's start
    // This target is exactly 100 away in the plane and 900 above, the next one 99.9 away. Near
    // means strictly less than 100, measured without the height.
    const Entity target = app.world().spawn(actors::Actor{}, Transform::from_translation({1100, 1000, 900}));
    const Entity close = app.world().spawn(actors::Actor{}, Transform::from_translation({1099.9f, 1000, 0}));
    const Entity gone = app.world().spawn(actors::Actor{}, Transform{});
    // The id outlives its entity, as happens when a target dies mid-effect; it must count as no
    // target.
    app.world().despawn(gone);
    auto& w = app.world();
    const Bodies bodies(w, 0, w.change_tick());
    struct Row {
        std::optional<Entity> target;
        bool has, near;
    };
    const Row rows[] = {{target, true, false}, {close, true, true}, {gone, false, false}, {std::nullopt, false, false}};
    for (const Row& r : rows) {
        Fx fx{kinds::Flare{}, r.target};
        fx.pos = {1000, 1000, 0};
        // Both rolls start from the same seed. One draw on the mirror then has to match, which
        // proves that building the context uses exactly one random number, with or without a
        // target, and so keeps the sequence the same.
        Roll roll, mirror;
        const FxTick t = context(fx, bodies, w.resource<world::Map>(), roll);
        (void)mirror.draw();
        EXPECT_EQ(t.roll, mirror.seed);
        EXPECT_EQ(t.has_target, r.has);
        EXPECT_EQ(t.near, r.near) << "100 away is not near, whatever the height";
    }
    Fx outside{kinds::Flare{}};
    outside.pos = {-50, -50, 0};
    Roll roll;
    EXPECT_EQ(context(outside, bodies, w.resource<world::Map>(), roll).ground, 40.0f);
}

}  // namespace
