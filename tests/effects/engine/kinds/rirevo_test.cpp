// The Rirevo effects (kind 85) run by the tick driver one tick a frame on flat ground at height
// 0: the skull's homing, the pieces' wait, fall, splash and sinking, the ghost's delay and departure, the water jets,
// the phoenixes and the dragon call with its heads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/rirevo.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/actors/actor.hpp"
#include "world/water.hpp"

namespace {

using namespace logged::effects;
using namespace effects;
using fx_test::Entity;
using fx_test::Transform;
namespace rk = effects::kinds::rirevo;

// A test names one alternative of the Rirevo variant; the helpers wrap it in the effect, spawn it,
// and read it back or count it. The driver lowers the life before the effect runs, so an effect
// spawned with life n sees n - 1 on its first tick.
struct Rirevo : fx_test::KindsApp {
    void SetUp() override {
        KindsApp::SetUp();
        app.init_resource<world::SeaWaves>();
    }
    template <class K>
    Entity spawn(K k, std::int32_t life, glm::vec3 at, std::optional<Entity> model = std::nullopt) {
        return KindsApp::spawn(kinds::RirevoEffect{k}, life, at, std::nullopt, model);
    }
    const Fx& fx(Entity e) { return app.world().get<Fx>(e); }
    // Throws when the entity holds another kind or another alternative. The reference points into
    // the component, so the tests fetch it again after each frame instead of keeping it.
    template <class K>
    const K& fields(Entity e) { return std::get<K>(std::get<kinds::RirevoEffect>(fx(e).kind).v); }
    template <class K>
    int variants() {
        int n = 0;
        // Effects of other kinds are skipped by get_if, so a mixed world is counted correctly.
        for (const Fx& f : app.world().query<const Fx>())
            if (const auto* r = std::get_if<kinds::RirevoEffect>(&f.kind)) n += std::holds_alternative<K>(r->v);
        return n;
    }
    // A bare effect model the effect may move and despawn.
    Entity model() { return app.world().spawn(FxModel{}, Transform{}, engine::ecs::ChildOf{root}); }
};

TEST_F(Rirevo, ASkullHomesOnItsTargetAndEndsOnItsRibbonsWhenTheTargetGoes) {
    actors::Actor a;
    a.id = 300;
    const glm::vec3 from{5000, 5000, 300}, to{6000, 4000, 0};  // +x and -y of it: a slip of either sign shows
    const Entity target = app.world().spawn(std::move(a), Transform::from_translation(to));
    // Both ribbons begin at the skull's start. The skull has flown on by the time it ends, so
    // heads equal to its last position can only come from being driven.
    const auto ribbon = [&] {
        return *scene().add_joint(make_joint(jk::Driven{}, "Effect/JointSpirit02.OZJ", from, {0, 0, 1}, 2, 30, 10));
    };
    rk::Skull k;
    k.ribbon_a = ribbon();
    k.ribbon_b = ribbon();
    k.target = target;
    const Entity e = spawn(k, 49, from);
    // Twenty ticks cover at most 20 x 45 = 900 of the 1414, which leaves 514 on a straight path.
    // The bound of 800 leaves room for a curved one.
    frames(20);
    // Copied now because the effect is gone after the next frame and its component can't be read
    // then. The ending tick must not carry the ribbons past this point.
    const glm::vec3 last = fx(e).pos;
    EXPECT_LT(std::hypot(last.x - to.x, last.y - to.y), 800) << "1414 away at the start, 45 a tick toward it";
    app.world().despawn(target);
    frames(1);
    EXPECT_FALSE(app.world().alive(e)) << "its target gone, it ends";
    for (std::uint32_t id : {k.ribbon_a, k.ribbon_b}) {
        const auto j = std::ranges::find(scene().joints, id, &Joint::id);
        ASSERT_NE(j, scene().joints.end());
        EXPECT_EQ(j->head, last) << "both ribbons driven to where it ended";
    }
}

TEST_F(Rirevo, AFallingPieceWaitsByItsIndexThenFallsIntoTheSea) {
    struct Case {
        std::uint8_t index;
        std::int32_t falls_at;  // the life of its first falling tick
    };
    // A piece falls once its life is below (34 - index) x 5 + 300. Index 1 gives 465, so 464 is
    // the first falling tick; index 6 gives 440, so 439. A higher index waits longer.
    for (const Case c : {Case{1, 464}, Case{6, 439}}) {
        rk::Piece p;
        p.mode = 3;
        p.index = c.index;
        const std::int32_t life = c.falls_at + 3;  // after the driver's countdown: falls_at + 2 on the first tick
        const Entity e = spawn(p, life, {5000, 5000, 600});
        // The second of these ticks lands exactly on the threshold, 465 for index 1, and the piece
        // must still hang there: the comparison is strict.
        frames(2);
        EXPECT_EQ(fx(e).pos.z, 600) << "still waiting at life " << fx(e).life;
        frames(1);
        EXPECT_EQ(fx(e).life, c.falls_at);
        EXPECT_EQ(fx(e).pos.z, 594) << "falls by 6 on its first falling tick, index " << int(c.index);
        app.world().despawn(e);
    }
}

TEST_F(Rirevo, APieceSplashesAtTheSeaWhateverTheGroundAndThenSinksByThree) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    rk::Piece p;
    p.mode = 2;
    p.index = 34;  // no wait: (34 - 34) x 5 + 300
    // The ground lies at 0, so a landing at over 300 can only come from the sea's level. The fall
    // grows by 6 a tick: 360, 354, 342.
    const Entity e = spawn(p, 200, {1234, 3456, 360});
    frames(1);
    ASSERT_LT(fx(e).pos.z, 360);
    EXPECT_EQ(log.count(RIREVO_PART_LANDS, support::any_text, support::any_text, support::any_text, support::any_text), 0);
    frames(1);  // at 354 - 12 = 342 now: next tick lands
    frames(1);
    // The landing tick also sinks the piece by 3, so the logged height is the position read
    // afterwards plus 3, rounded.
    EXPECT_EQ(log.count(RIREVO_PART_LANDS, 2, 34, std::lround(fx(e).pos.z + 3), 0), 1) << "both heights logged";
    EXPECT_EQ(fields<rk::Piece>(e).landed, 1);
    EXPECT_EQ(sprites("Effect/waterFall5.OZJ"), 30);
    const float was = fx(e).pos.z;
    frames(1);
    EXPECT_NEAR(fx(e).pos.z, was - 3, 0.5f) << "sinks by 3 (rocking tilts it a little)";
    // The boss system hands the waves to the sea as it starts its run, before the ticks.
    const auto& drops = app.world().resource<world::SeaWaves>().drops;
    ASSERT_EQ(drops.size(), 1u) << "the ripple mark reaches the sea in the next frame";
    // The numbers fit 1234 and 3456 cut to whole hundreds, 12 and 34, and then doubled. Dividing
    // by 50 in one step would give 69 for the second.
    EXPECT_EQ(drops[0].centre, (std::array<std::int32_t, 2>{24, 68}));
    EXPECT_EQ(drops[0].reach, (std::array<std::int32_t, 2>{2, 2}));
    EXPECT_EQ(drops[0].strength, -1000);
    // Counted again after a further tick below the sea: the landed mark has to keep the splash
    // from repeating.
    EXPECT_EQ(log.count(RIREVO_PART_LANDS, support::any_text, support::any_text, support::any_text, support::any_text), 1)
        << "one splash";
}

TEST_F(Rirevo, ALandedPieceFadesOverItsLastHundredTicksAndEnds) {
    rk::Piece p;
    p.mode = 2;
    p.index = 34;
    // The fade is put on the model, not on the effect, so this test needs a model to look at.
    const Entity m = model();
    // Index 34 has no wait and 300 is already low enough to land, so the piece is down from the
    // start. The life reads 101 and 100 in the first two frames and 99 in the third.
    const Entity e = spawn(p, 102, {0, 0, 300}, m);
    frames(2);
    EXPECT_FALSE(app.world().try_get<assets::Fade>(m)) << "opaque until life 99";
    frames(1);
    ASSERT_TRUE(app.world().try_get<assets::Fade>(m));
    EXPECT_NEAR(app.world().get<assets::Fade>(m).alpha, 0.9f, 1e-6f);
    // At 0.1 a tick the remaining 0.9 is gone in nine or ten ticks, with the life still near 90.
    // The extra frame covers rounding in the float sum.
    frames(11);
    EXPECT_FALSE(app.world().alive(e)) << "ends once its opacity reaches 0, long before its life";
}

TEST_F(Rirevo, TheGhostWaitsItsDelayThenGoesOnceTowardTheHero) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const glm::vec3 at{10000, 10000, 0};
    const Entity e = spawn(rk::GhostFlight{30, 0, 0, 0, 90, 1.8f}, 200, at);
    // The delay of 30 is used up by exactly these frames; the ghost leaves in the 31st.
    frames(30);
    EXPECT_EQ(fx(e).pos, at);
    EXPECT_EQ(log.count(RIREVO_GHOST_GOES, support::any_text, support::any_text, support::any_text), 0);
    frames(1);
    EXPECT_EQ(log.count(RIREVO_GHOST_GOES, 12850, 12850, 0), 1);
    EXPECT_NEAR(fx(e).pos.x, at.x + 0.2f, 1e-3f) << "speed 1 x 0.2 toward the hero";
    // Turning begins with the departure: the first moving tick already takes 0.3 off the yaw of
    // 90.
    EXPECT_NEAR(fields<rk::GhostFlight>(e).yaw, 89.7f, 1e-4f);
    EXPECT_LE(app.world().resource<Quake>().degrees, 0);
    frames(10);
    // Still one line after ten more ticks, so the departure is a single event and not a state
    // logged each tick.
    EXPECT_EQ(log.count(RIREVO_GHOST_GOES, support::any_text, support::any_text, support::any_text), 1);
    EXPECT_GT(count<kinds::Meteor>(), 0) << "meteors fall around it";
}

TEST_F(Rirevo, AWaterJetLosesTwoOfHeightATickAndItsAngleSetsItsSide) {
    const Entity e = spawn(rk::WaterJet{0, 20}, 10, {0, 0, 350});
    const Entity f = spawn(rk::WaterJet{3, 20}, 10, {0, 0, 350});
    frames(1);
    EXPECT_EQ(fields<rk::WaterJet>(e).height, 18);
    // One particle per jet per tick. The checks below rely on the jets running in spawn order,
    // with the angle 0 jet first.
    ASSERT_EQ(scene().particles.size(), 2u);
    EXPECT_GT(scene().particles[0].vel.x, 19) << "angle 0 goes along +x";
    // The cosine of 3 is -0.99 in radians but +0.999 in degrees, so the sign alone shows which
    // unit the angle is in.
    EXPECT_LT(scene().particles[1].vel.x, -19) << "angle 3 (radians) nearly the opposite way";
    const float rise = scene().particles[0].rise;
    EXPECT_GE(rise, 24);
    EXPECT_LT(rise, 28);
    frames(1);
    EXPECT_EQ(fields<rk::WaterJet>(f).height, 16);
}

TEST_F(Rirevo, APhoenixFliesOutFasterEachTick) {
    const glm::vec3 at{5000, 5000, 350};
    const Entity e = spawn(rk::Phoenix{90, 0}, 20, at);
    frames(1);
    EXPECT_NEAR(fx(e).pos.x, at.x + 33, 1e-3f) << "heading 90 is +x; step 0.1 x 30 + 30";
    frames(1);
    EXPECT_NEAR(fx(e).pos.x, at.x + 33 + 36, 1e-3f);
    // This field grows by 30 a tick and feeds the step; it isn't the distance covered. After two
    // ticks it holds 60, while the phoenix has moved 33 + 36 = 69.
    EXPECT_EQ(fields<rk::Phoenix>(e).flown, 60);
}

TEST_F(Rirevo, ADragonCallSpawnsTwentyHeadsAtOnceAndFourMoreOnItsSeventhToTenthTicks) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const glm::vec3 at{12000, 12000, 400};
    (void)spawn(rk::DragonCall{0}, 30, at);
    frames(1);
    EXPECT_EQ(variants<rk::DragonHead>(), 20);
    EXPECT_EQ(log.count(RIREVO_DRAGONS, support::any_text), 1);
    EXPECT_EQ(log.count(RIREVO_MODEL_MISSING, "Skill/dragonhead.bmd"), 1) << "no model file here: said once";
    // Age 0 picks the heads that haven't run a tick yet, so their positions are still the spawn
    // ones. The call itself has already run, and at height 400 it would fail the first check.
    for (const Fx& f : app.world().query<const Fx>())
        if (const auto* r = std::get_if<kinds::RirevoEffect>(&f.kind); r && f.age == 0) {
            EXPECT_EQ(f.pos.z, 0) << "heads start at the ground's height 0";
            const float d = std::hypot(f.pos.x - at.x, f.pos.y - at.y);
            // The ring runs from 200 to 799 around the call, with 0.1 of slack at each end for
            // float rounding.
            EXPECT_GE(d, 199.9f);
            EXPECT_LT(d, 799.1f);
        }
    // These bring the call to its sixth tick with no new head. The next four add one head each,
    // and the five after that add none.
    frames(5);
    EXPECT_EQ(variants<rk::DragonHead>(), 20);
    frames(4);
    EXPECT_EQ(variants<rk::DragonHead>(), 24);
    frames(5);
    EXPECT_EQ(variants<rk::DragonHead>(), 24);
    EXPECT_EQ(log.count(RIREVO_DRAGONS, support::any_text), 1);
    EXPECT_EQ(log.count(RIREVO_MODEL_MISSING, "Skill/dragonhead.bmd"), 1) << "the four later heads say nothing";
}

TEST_F(Rirevo, ADragonHeadLosesItsModelOnItsThirtyFirstTickAndLivesToItsThirtyNinth) {
    const Entity m = model();
    const Entity e = spawn(rk::DragonHead{0, 0, 0, 50, 0}, 39, {0, 0, 0}, m);
    frames(30);
    EXPECT_TRUE(app.world().alive(m));
    frames(1);
    EXPECT_FALSE(app.world().alive(m));
    // The handle must be cleared along with the model, or it would name a dead entity for the
    // eight ticks the head still lives.
    EXPECT_FALSE(fx(e).model);
    frames(7);
    EXPECT_TRUE(app.world().alive(e));
    frames(1);
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(Rirevo, ADragonHeadThrowsUpWaterOnlyWhileCrossingTheSeaBand) {
    struct Case {
        float z;
        std::int32_t age;  // before the tick
        bool jets;
    };
    // The band includes 300 and excludes 600. The last case is inside the band but on the head's
    // 31st tick, the one on which it loses its model.
    for (const Case c : {Case{299, 0, false}, Case{300, 0, true}, Case{599, 0, true}, Case{600, 0, false},
                         Case{400, 30, false}}) {
        int made = 0;
        // A head may throw up no jet on a given tick, so one try proves little. Twelve tries must
        // give at least one jet inside the band and none outside it.
        for (int tries = 0; tries < 12; ++tries) {
            const Entity e = spawn(rk::DragonHead{0, 0, 0, 50, 0}, 39, {0, 0, c.z});
            // The age is set by hand while the life stays 39, so the cutoff is shown to go by age.
            app.world().get_mut<Fx>(e)->age = c.age;
            frames(1);
            made += variants<rk::WaterJet>();
            std::vector<Entity> gone{e};
            // Entities are gathered first and despawned after the loop, since despawning inside it
            // would change what the query is walking over. Clearing them also keeps the next try's
            // count its own.
            for (auto [j, f] : app.world().query<Entity, const Fx>())
                if (std::holds_alternative<rk::WaterJet>(std::get<kinds::RirevoEffect>(f.kind).v)) {
                    // Jets start at this fixed height wherever in the band the head is.
                    EXPECT_EQ(f.pos.z, 350);
                    gone.push_back(j);
                }
            for (Entity g : gone) app.world().despawn(g);
        }
        EXPECT_EQ(made > 0, c.jets) << "height " << c.z << ", age " << c.age;
    }
}

}  // namespace
