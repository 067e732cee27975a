// The falling projectiles and their impacts, and the flights on their own course (the spear,
// the homing fire burst and the flame run), each run by the tick driver one tick a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/shapes.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

struct Falls : fx_test::KindsApp {
    // Sounds gather over all steps of a test; one that counts row by row has to clear them itself.
    std::vector<std::string> heard;

    // Hides the base fixture's spawn to put the starting velocity ahead of the other optional
    // arguments. A velocity is inserted only when one is given.
    Entity spawn(FxKind kind, std::int32_t life, glm::vec3 pos, std::optional<glm::vec3> fall = std::nullopt,
                 std::optional<Entity> target = std::nullopt, std::optional<Entity> model = std::nullopt,
                 glm::vec3 dir = {0, -1, 0}) {
        const Entity e = KindsApp::spawn(std::move(kind), life, pos, target, model, dir);
        if (fall) app.world().insert(e, Fall{*fall, 0});
        return e;
    }
    // A bare model with the scale a test wants to see changed or followed.
    Entity model(float scale = 1) {
        Transform t;
        t.scale = glm::vec3(scale);
        return app.world().spawn(FxModel{}, t, assets::Animated{});
    }
    Entity actor(glm::vec3 at) {
        actors::Actor a;
        a.id = 300;
        return app.world().spawn(std::move(a), Transform::from_translation(at));
    }
    // The pointer is not checked, so the entity must still be alive; tests assert that first or
    // leave the loop.
    Fx& fx(Entity e) { return *app.world().get_mut<Fx>(e); }
    Fall& fall(Entity e) { return *app.world().get_mut<Fall>(e); }
    // One frame, keeping the sounds it played.
    void step() {
        app.update();
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            heard.push_back(m.value.path.str());
    }
    int heard_of(std::string_view path) { return int(std::ranges::count(heard, path)); }
    template <class K>
    void remove_all() {
        // Gathered first and despawned afterwards, because removing entities while the query walks
        // over them would change what it is walking over.
        std::vector<Entity> gone;
        for (auto [e, f] : app.world().query<Entity, const Fx>())
            if (std::holds_alternative<K>(f.kind)) gone.push_back(e);
        for (Entity e : gone) app.world().despawn(e);
    }
    // Edits made through this do not mark the map as changed, so shaping the ground sets off
    // nothing that waits for a new map.
    world::Map& map() { return app.world().resource_mut<world::Map>().bypass_change_detection(); }
    void seed(std::uint32_t s) { app.world().resource_mut<Roll>()->seed = s; }
};

// [SECTION] Falling projectiles

TEST_F(Falls, ASnowballShattersNearItsTargetOrOnTheGroundIntoTwoShards) {
    struct Row {
        float target_dx;  // none when 0
        float z;
        bool shatters;
    };
    // The ball falls straight down at x 1000, so a target's offset is its horizontal distance.
    // With no target, 5 - 10 ends below the ground and 50 - 10 well above it.
    const Row rows[] = {
        {99, 900, true},    // within 100 horizontally, however high
        {100, 900, false},  // 100 is not near
        {0, 5, true},       // no target: the ground, after its fall of -10
        {0, 50, false},
    };
    for (const Row& r : rows) {
        heard.clear();
        const std::optional<Entity> target =
            r.target_dx ? std::optional(actor({1000 + r.target_dx, 1000, 0})) : std::nullopt;
        const Entity e = spawn(kinds::Snowball{}, 20, {1000, 1000, r.z}, glm::vec3(0, 0, -10), target, model());
        step();
        EXPECT_EQ(!app.world().alive(e), r.shatters) << r.target_dx << " " << r.z;
        const auto shards = all<kinds::IceShard>();
        EXPECT_EQ(shards.size(), r.shatters ? 2u : 0u);
        for (const Fx* s : shards) {
            // The ball moves before it is tested, and its shards have not moved yet in the tick
            // that made them.
            EXPECT_EQ(s->pos, glm::vec3(1000, 1000, r.z - 10)) << "from where the ball is";
            EXPECT_EQ(s->vel.z, 0);
            EXPECT_GE(glm::length(s->vel), 6.4f);
            EXPECT_LE(glm::length(s->vel), 20.0f);
            EXPECT_GE(s->speed, 8.0f);
        }
        EXPECT_EQ(heard_of("Sound/eBreak.wav"), r.shatters ? 1 : 0);
        // Shards left over would be counted again in the next row.
        remove_all<kinds::IceShard>();
        if (app.world().alive(e)) {
            // The move used the old -10; gravity is added after it, for the next tick.
            EXPECT_FLOAT_EQ(fall(e).v.z, -12.5f) << "gravity 2.5 a tick";
            app.world().despawn(e);
        }
    }
}

TEST_F(Falls, AStaffBoltBurstsOnTheGroundUnderIt) {
    // Ground at 40 tells a burst at ground level apart from one at height 0. The high bolt falls
    // to 50 and flies on; the low one falls to 35 and bursts.
    map().terrain.height.assign(vorn::CELLS, 40.0f);
    const Entity high = spawn(kinds::StaffBolt{}, 30, {1000, 1000, 60}, glm::vec3(10, 0, -10));
    const Entity low = spawn(kinds::StaffBolt{}, 30, {2000, 1000, 45}, glm::vec3(10, 0, -10));
    step();
    ASSERT_TRUE(app.world().alive(high));
    EXPECT_EQ(fx(high).pos, glm::vec3(1010, 1000, 50));
    EXPECT_EQ(fall(high).v, glm::vec3(10, 0, -10)) << "its fall does not change";
    EXPECT_FALSE(app.world().alive(low));
    const auto stones = all<kinds::Debris>();
    EXPECT_EQ(stones.size(), 6u);
    // The stones start at the ground's 40 and not at the 35 the bolt had sunk to.
    for (const Fx* s : stones) EXPECT_EQ(s->pos, glm::vec3(2010, 1000, 40));
    EXPECT_EQ(heard_of("Sound/eExplosion.wav"), 0) << "a burst is silent";
}

TEST_F(Falls, ABouncingFireballBouncesAndBurstsOnItsLastTickWhereverItIs) {
    map().terrain.height.assign(vorn::CELLS, 40.0f);
    const Entity m = model();
    // One tick takes it to 38, below the ground at 40, so the first step already bounces.
    const Entity e = spawn(kinds::BouncingFireball{}, 40, {1000, 1000, 41}, glm::vec3(8, 4, -3), std::nullopt, m);
    step();
    EXPECT_EQ(fx(e).pos, glm::vec3(1008, 1004, 40)) << "put back on the ground";
    // The sideways speed is halved, and the fall turns into a rise of 10.
    EXPECT_EQ(fall(e).v, glm::vec3(4, 2, 10));
    EXPECT_NEAR(app.world().get<Transform>(m).scale.x, 1.1f, 1e-6f);
    // 38 ticks have now passed with bounces but no stones; the next one is its last.
    for (int i = 0; i < 37; ++i) step();
    ASSERT_TRUE(app.world().alive(e));
    EXPECT_TRUE(all<kinds::Debris>().empty());
    // Moved far off the ground so that touching it cannot be the cause of the burst.
    fx(e).pos.z = 400;  // high in the air on its last tick
    step();
    EXPECT_FALSE(app.world().alive(e));
    const auto stones = all<kinds::Debris>();
    ASSERT_EQ(stones.size(), 6u);
    EXPECT_EQ(stones.front()->pos.z, 40) << "the burst sits on the ground";
}

TEST_F(Falls, StarsCometsAndIceLandByTheirKindAndMap) {
    struct Row {
        FxKind kind;
        std::uint16_t map;
        float z;
        bool lands;
        float boom_z;  // of the explosion sound, when it lands with one
        std::size_t stones, smoke;
    };
    // On maps 25 and 36 a star's landing height is 50, so 40 counts as landed; on map 30 it is 0
    // and 40 does not. The explosion sound sits 80 above the burst, at 130 or at 80.
    const Row rows[] = {
        {kinds::DecayStar{{1, 0, 0}, 0}, 25, 40, true, 130, 6, 15},  // bursts 50 above the ground
        {kinds::DecayStar{{1, 0, 0}, 1}, 36, 40, true, 130, 0, 5},   // a monster's star: less smoke, no stones
        {kinds::DecayStar{{1, 0, 0}, 0}, 30, 40, false, 0, 0, 0},
        {kinds::DecayStar{{1, 0, 0}, 0}, 30, -1, true, 80, 6, 15},   // at ground level elsewhere
        {kinds::Comet{}, 25, 40, false, 0, 0, 0},                    // the offset is a star's alone
        {kinds::Comet{}, 25, -1, true, 80, 6, 0},
        {kinds::FallingIce{}, 25, -1, true, 0, 0, 1},
    };
    for (const Row& r : rows) {
        heard.clear();
        scene().particles.clear();
        map().number = r.map;
        // The position in the variant tells the kinds apart below: 38 for the comet, 39 for the
        // star and 40 for the ice.
        const std::size_t kind = r.kind.index();
        const Entity e = spawn(r.kind, 40, {1000, 1000, r.z});
        step();
        EXPECT_EQ(!app.world().alive(e), r.lands) << kind << " on map " << r.map;
        const auto stones = all<kinds::Debris>();
        EXPECT_EQ(stones.size(), r.stones) << kind;
        // Falling ice has one smoke sprite beyond the count in its row, which is taken off here.
        EXPECT_EQ(std::size_t(sprites("Effect/smoke01.OZJ")) - (kind == 40 ? 1 : 0), r.smoke) << kind;
        EXPECT_EQ(heard_of("Sound/eExplosion.wav"), r.boom_z > 0 ? 1 : 0) << kind;
        if (r.lands && kind == 39) {
            const auto swell = all<kinds::SwellingModel>();
            ASSERT_EQ(swell.size(), 1u);
            // Taking the 80 off again gives the burst's own height, 50 or 0.
            EXPECT_EQ(swell.front()->pos.z, r.boom_z - 80);
            EXPECT_EQ(heard_of("Sound/eBlastPoison_2.wav"), 1);
        }
        if (r.lands && kind == 38) { EXPECT_EQ(sprites("Effect/ring.OZJ"), 1); }
        if (r.lands && kind == 40) { EXPECT_EQ(all<kinds::IceRemnant>().size(), 1u); }
        // A projectile that did not land would go on into the next row's tick and might land
        // there.
        if (app.world().alive(e)) app.world().despawn(e);
        remove_all<kinds::Debris>();
        remove_all<kinds::SwellingModel>();
        remove_all<kinds::IceRemnant>();
        remove_all<kinds::IceShard>();
    }
}

TEST_F(Falls, FallingIceDriftsTowardNegativeXAndFallsFasterEachTick) {
    // The height of 5000 keeps the ground out of it: eight ticks at no more than 80 each fall at
    // most 640.
    const Entity e = spawn(kinds::FallingIce{}, 29, {1000, 1000, 5000}, glm::vec3(30, 7, -40));
    for (int n = 1; n <= 8; ++n) {
        step();
        // The sideways x speed is set outright, whatever the ice was thrown with, while y is kept.
        EXPECT_EQ(fall(e).v.x, -10.0f);
        EXPECT_EQ(fall(e).v.y, 7.0f);
        EXPECT_LE(fall(e).v.z, -40.0f);
        // Each tick adds between 0 and 5 to the fall, so only a range can be checked.
        EXPECT_GE(fall(e).v.z, -40.0f - 5.0f * float(n));
        EXPECT_NEAR(std::get<kinds::FallingIce>(fx(e).kind).glow, 0.1f * float(n), 1e-5f);
    }
}

TEST_F(Falls, LandingIceSoundsAtMostOnceEveryElevenTicks) {
    for (int i = 0; i < 12; ++i) step();  // past the first eleven ticks of the run
    // Spawned just below the ground, so it lands in the step that follows.
    const auto land = [&] { (void)spawn(kinds::FallingIce{}, 20, {1000, 1000, -1}); };
    land();
    step();
    for (int i = 0; i < 4; ++i) step();
    land();
    step();  // 5 ticks after the first
    EXPECT_EQ(heard_of("Sound/eSuddenIce_2.wav"), 1);
    for (int i = 0; i < 5; ++i) step();
    land();
    // The silent landing in between must not start the wait afresh: it was only 6 ticks ago, and
    // still this one sounds.
    step();  // 11 ticks after the first
    EXPECT_EQ(heard_of("Sound/eSuddenIce_2.wav"), 2);
}

TEST_F(Falls, AnIceRemnantDimsByATenthEachTick) {
    const Entity m = model();
    const Entity e = spawn(kinds::IceRemnant{}, 20, {1000, 1000, 50}, std::nullopt, std::nullopt, m);
    step();
    // The brightness is divided by 1.1 each tick, so it nears zero without reaching it.
    EXPECT_NEAR(app.world().get<assets::Brightness>(m).value, 1 / 1.1f, 1e-6f);
    for (int i = 0; i < 18; ++i) step();
    ASSERT_TRUE(app.world().alive(e));
    EXPECT_NEAR(app.world().get<assets::Brightness>(m).value, 0.16351f, 1e-4f) << "1.1 to the minus 19";
    // The 20th tick ends the remnant, and its model has to go with it.
    step();
    EXPECT_FALSE(app.world().alive(e));
    EXPECT_FALSE(app.world().alive(m));
}

// [SECTION] Flights on their own course

TEST_F(Falls, AFlyingSpearGoesStraightSeventyATickAndTurnsAboutItself) {
    const Entity m = model();
    const glm::vec3 dir = glm::normalize(glm::vec3(1, 1, 0));
    const Entity e = spawn(kinds::FlyingSpear{}, 30, {1000, 1000, 100}, std::nullopt, std::nullopt, m, dir);
    step();
    step();
    // Two ticks of 70 along a heading of length 1.
    EXPECT_NEAR(glm::distance(fx(e).pos, glm::vec3(1000, 1000, 100) + dir * 140.0f), 0, 1e-3f);
    const Transform& t = app.world().get<Transform>(m);
    EXPECT_EQ(t.translation, fx(e).pos);
    // The model's nose is its own -y axis. A turn about that axis leaves the nose where it is, so
    // this check cannot see the spin and the next one is needed.
    EXPECT_NEAR(glm::distance(t.rotation * glm::vec3(0, -1, 0), dir), 0, 1e-5f) << "its nose on its heading";
    // arc(dir) is the heading without any spin; against it the x axis must point the other way.
    EXPECT_NEAR(glm::distance(t.rotation * glm::vec3(1, 0, 0), arc(dir) * glm::vec3(-1, 0, 0)), 0, 1e-5f)
        << "a half turn about its own axis after two ticks";
}

// A seed whose tip draws in the next `ticks` one-step ticks of a lone fire burst are all at or
// above one half (or all below, with `tip`): the draws run context, tip, three for the spark.
std::uint32_t tip_seed(int ticks, bool tip) {
    // Tries the seeds in order until one fits. Half of all draws fit, so two ticks need about four
    // tries.
    for (std::uint32_t s = 1;; ++s) {
        Roll r{s};
        bool ok = true;
        for (int i = 0; i < ticks && ok; ++i) {
            (void)r.draw();
            // This replays the burst's own draws, so the five a tick and their order must match
            // its tick. If a draw is added there, the seed found here no longer steers the tip.
            ok = (r.draw() < 0.5f) == tip;
            for (int k = 0; k < 3; ++k) (void)r.draw();
        }
        if (ok) return s;
    }
}

TEST_F(Falls, AFireBurstTurnsTowardItsTargetByAGrowingLimit) {
    // The target is 90 degrees off the heading, well beyond the limit of either tick, so the angle
    // turned equals the limit itself.
    const Entity target = actor({1000, 2000, 0});
    // With no tip in either tick the flight stays level, and the angle can be read from x and y
    // alone.
    seed(tip_seed(2, false));
    const Entity e = spawn(kinds::FireBurst{10, 2, 0}, 20, {1000, 1000, 0}, std::nullopt, target, std::nullopt, {1, 0, 0});
    step();
    const float first = std::atan2(fx(e).dir.y, fx(e).dir.x) * 57.29578f;
    EXPECT_NEAR(first, 10, 1e-3f);
    EXPECT_NEAR(std::get<kinds::FireBurst>(fx(e).kind).turn_limit, 10.4f, 1e-5f);
    // The part shed in the first tick would take draws of its own in the second and shift those
    // the seed was chosen for.
    remove_all<kinds::BurstPart>();
    step();
    EXPECT_NEAR(std::atan2(fx(e).dir.y, fx(e).dir.x) * 57.29578f - first, 10.4f, 1e-3f);
    // The speed field serves as a mark here: it stays 0 until the aim point is reached and is then
    // set to 1.
    EXPECT_EQ(fx(e).speed, 0) << "still on its way";
}

TEST_F(Falls, AFireBurstTipsUpwardHalfTheTime) {
    seed(tip_seed(1, true));
    const Entity e = spawn(kinds::FireBurst{10, 2, 80}, 20, {1000, 1000, 100}, std::nullopt, std::nullopt,
                           std::nullopt, {1, 0, 0});
    step();
    // The tip is 20 degrees, and the step of 26 is taken along the tipped heading, so x gains only
    // about 24.4.
    EXPECT_NEAR(fx(e).dir.z, std::sin(20 * 0.017453292f), 1e-5f);
    EXPECT_NEAR(fx(e).pos.x, 1000 + 26 * std::cos(20 * 0.017453292f), 1e-3f) << "no target: straight on, then tipped";
}

TEST_F(Falls, AFireBurstOnItsAimPointKeepsItsHeadingAndMarksItsArrival) {
    // The burst aims 80 above its target, which is exactly where it starts. The way to the aim
    // point then has no length and gives no direction, so the old heading must be kept.
    const Entity target = actor({1000, 1000, 0});
    seed(tip_seed(1, false));
    const Entity e = spawn(kinds::FireBurst{10, 2, 80}, 20, {1000, 1000, 80}, std::nullopt, target, std::nullopt,
                           {0, 1, 0});
    step();
    EXPECT_EQ(fx(e).dir, glm::vec3(0, 1, 0));
    EXPECT_NEAR(fx(e).pos.y, 1026, 1e-3f);
    EXPECT_EQ(fx(e).speed, 1.0f);
}

TEST_F(Falls, AFireBurstStepsTwiceFromItsTwelfthTickAndEndsWhenItsLifeRunsOut) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // Over 5600 away, while 27 steps of 26 cover about 700, so arriving plays no part in this
    // test.
    const Entity target = actor({5000, 5000, 0});
    const Entity e = spawn(kinds::FireBurst{10, 2, 160}, 20, {1000, 1000, 100}, std::nullopt, target);
    std::vector<std::size_t> parts;
    for (int tick = 1; tick <= 19; ++tick) {
        step();
        parts.push_back(all<kinds::BurstPart>().size());
        // Cleared each tick, so that every entry counts the parts of one tick alone.
        remove_all<kinds::BurstPart>();
        EXPECT_EQ(log.count(BURST_TRAIL), tick == 19 ? 1 : 0) << tick;
    }
    // Each step sheds one part: 11 ticks of one step, then 8 ticks of two, which makes up the 19.
    EXPECT_EQ(std::count(parts.begin(), parts.begin() + 11, 1u), 11);
    EXPECT_EQ(std::count(parts.begin() + 11, parts.end(), 2u), 8);
    EXPECT_TRUE(log.has(BURST_TRAIL, 19));
    ASSERT_TRUE(app.world().alive(e)) << "reaching nothing does not end it";
    step();
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(Falls, AFlameRunKeepsAboveTheSlopeAndDiesDown) {
    // The ground rises by 10 with each cell along x, the way the flames run, so a height kept from
    // an earlier tick would be wrong.
    for (std::size_t i = 0; i < vorn::CELLS; ++i) map().terrain.height[i] = float(i % 256) * 10;
    struct Row {
        std::uint8_t strong;
        float strength;
        int quiet_from;  // the first tick that can throw no flame
        int zero_at;     // the tick its strength drops to 0; 0 for never
    };
    // The weak run keeps some strength to its end. The strong one must drop to exactly 0 at tick
    // 16 and stay there without going negative.
    const Row rows[] = {{0, 0.9f, 13, 0}, {1, 2.3f, 14, 16}};
    for (const Row& r : rows) {
        const Entity m = model(r.strength);
        const Entity e = spawn(kinds::FlameRun{r.strong, r.strength}, 19, {1000, 1000, 500}, std::nullopt,
                               std::nullopt, m, {1, 0, 0});
        for (int tick = 1; tick <= 19; ++tick) {
            // Cleared before the step, so the flames counted are those thrown in this tick.
            scene().particles.clear();
            step();
            // Its life of 19 is used up here. The entity is gone, so the checks below must not
            // touch it.
            if (tick == 19) {
                EXPECT_FALSE(app.world().alive(e));
                break;
            }
            const glm::vec3 p = fx(e).pos;
            EXPECT_NEAR(p.x, 1000 + 35.0f * float(tick), 1e-3f);
            // It starts at 500, high above the slope, and already the first tick sets it 3 above
            // the ground.
            EXPECT_NEAR(p.z, map().terrain.height_at(p.x, p.y) + 3, 1e-3f) << tick;
            const float s = std::get<kinds::FlameRun>(fx(e).kind).strength;
            // The model's scale follows the strength tick by tick.
            EXPECT_NEAR(app.world().get<Transform>(m).scale.x, s, 1e-6f);
            if (tick >= r.quiet_from) { EXPECT_EQ(sprites("Effect/Flame01.OZJ"), 0) << int(r.strong) << " " << tick; }
            if (r.zero_at) { EXPECT_EQ(s == 0, tick >= r.zero_at) << tick; }
        }
    }
}

TEST_F(Falls, AFullSceneRefusesTheSpritesButTakesTheirDraws) {
    // Runs one tick of a kind in a scene holding the given number of particles and returns the
    // state the roll ends in.
    const auto tick = [&](const FxKind& kind, std::size_t filler) {
        crowd(filler);
        // Set after the crowd is in place, so both runs draw from the same start. The seed moves
        // on with each draw, so equal seeds at the end mean equally many draws.
        seed(4242);
        const Entity e = spawn(kind, 20, {1000, 1000, 300}, glm::vec3(0, 0, -5), std::nullopt, std::nullopt, {1, 0, 0});
        step();
        app.world().despawn(e);
        // A part left behind would draw in the next run and spoil the comparison.
        remove_all<kinds::BurstPart>();
        return app.world().resource<Roll>().seed;
    };
    for (const FxKind& kind : {FxKind{kinds::FlyingSpear{}}, FxKind{kinds::DecayStar{{1, 1, 1}, 0}},
                               FxKind{kinds::FallingIce{}}, FxKind{kinds::FireBurst{10, 3, 80}},
                               FxKind{kinds::FlameRun{1, 2.3f}}, FxKind{kinds::BouncingFireball{}}}) {
        // The run with room sets the measure. If a refused sprite skipped its draws, every later
        // random result would depend on how crowded the scene happened to be.
        const std::uint32_t room = tick(kind, 0);
        EXPECT_EQ(tick(kind, MAX_PARTICLES), room) << kind.index();
    }
}

}  // namespace
