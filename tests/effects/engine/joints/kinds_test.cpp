// Each joint kind's own step: lightning (bolts laid once or every tick, strikes, orbits),
// homing bolts, spirits with their scans, wisps and souls, straight, column, sliding, beaming
// and crawling ribbons, and the curves. Sub-ticks run on a scene outside the schedule; sounds
// and spirit scans are checked through the effect plug-in's own frames.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/engine/joints/kinds.hpp"
#include "effects/engine/joints/joints.hpp"
#include "tests/effects/fixture.hpp"
#include "vocab/actors/actor.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Sub-ticks of the joint tick on the test app's scene, with a map the test may shape.
struct Kinds : fx_test::FxApp {
    // The queues outlive the step that fills them, so spirit scans pile up across ticks until a
    // test clears them.
    JointQueues q;
    Roll roll;
    world::Map map;
    // Raised before each sub-tick, so the first one runs with stamp 1 and no two in a test share a
    // stamp.
    std::uint32_t stamp = 0;

    void SetUp() override {
        FxApp::SetUp();
        map.terrain.height.assign(vorn::CELLS, 0.0f);
    }
    // Runs n sub-ticks directly, without app frames. Bodies and the step are rebuilt for each one,
    // so an entity spawned or despawned between two calls is seen as such by the next tick.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            auto& w = app.world();
            Bodies bodies(w, 0, w.change_tick());
            JointStep step{q, bodies, w.resource<Buffs>(), &map, nullptr, roll, ++stamp};
            joint_tick(scene(), step);
        }
    }
    // The reference points into the scene's own list. Ask for the joint again after anything that
    // may add joints, such as a tick in which a ribbon sheds bolts.
    Joint& add(J j) {
        EXPECT_TRUE(scene().add_joint(j));
        return scene().joints.back();
    }
    // The newest joint, not a fixed one. Tests whose joint sheds others during a tick read it by
    // its index instead.
    Joint& joint() { return scene().joints.back(); }
    Entity body(glm::vec3 at) { return app.world().spawn(actors::Actor{}, Transform::from_translation(at)); }
    std::size_t count(std::string_view texture) {
        return std::size_t(std::ranges::count_if(scene().particles, [&](const Particle& p) { return p.texture == texture; }));
    }
    void forget() {
        scene().particles.clear();
        scene().lights.clear();
    }
};

// The shared starting joint: head left at the origin, heading along x. Its width of 10 is why the
// trail sides checked below are 5 long, half a width to each side.
J ribbon(JointKind kind, std::int32_t life = 30) {
    J j;
    j.kind = kind;
    j.texture = "Effect/Ribbon.OZJ";
    j.head_texture = "Effect/Head.OZJ";
    j.max_points = 10;
    j.width = 10;
    j.life = life;
    j.dir = {1, 0, 0};
    return j;
}

// [SECTION] Lightning

TEST_F(Kinds, BoltArrivingAtOnceLaysOnePointAndSparks) {
    // The target is 10 away and one step is 20, so the bolt arrives before it takes a step.
    J j = ribbon(jk::Bolt{{10, 0, 0}, 0, 50, glm::vec3(1)});
    j.speed = 20;
    add(j);
    tick();
    EXPECT_EQ(joint().trail.size(), 1u);
    EXPECT_EQ(count("Effect/Thunder01.OZJ"), 1u) << "the end sparks";
    EXPECT_TRUE(scene().lights.empty()) << "no step, no ground light";
}

TEST_F(Kinds, BoltRunningOutOfStepsMakesNoSparksAndIsLaidOnce) {
    // Six steps of 10 cover about 60 of the 1000 units, so the limit on points ends the bolt and
    // not its arrival.
    J j = ribbon(jk::Bolt{{1000, 0, 0}, 20, 50, glm::vec3(0, 0, 1)});
    j.speed = 10;
    j.max_points = 6;
    add(j);
    tick();
    ASSERT_EQ(joint().trail.size(), 7u) << "six steps and the point it ended on";
    EXPECT_EQ(count("Effect/Thunder01.OZJ"), 0u);
    EXPECT_EQ(scene().lights.size(), 6u) << "one ground light per step";
    EXPECT_EQ(joint().trail.back().point, glm::vec3(0)) << "the oldest point is the head";
    EXPECT_EQ(joint().head, glm::vec3(0)) << "the head stays";
    // A copy, because the ticks that follow would change what a reference shows if the bolt were
    // laid again.
    const glm::vec3 laid = joint().trail.front().point;
    tick(3);
    EXPECT_EQ(joint().trail.front().point, laid) << "laid on the first tick only";
}

TEST_F(Kinds, ABoltsBranchHasNoGlowSoItNeverBranchesAgain) {
    // Each of the 400 bolts arrives at once, as 5 is less than its speed of 20, and so gets its
    // chance to branch within a single tick.
    J j = ribbon(jk::Bolt{{5, 0, 0}, 0, 50, glm::vec3(1)});
    j.speed = 20;
    j.life = 1000;
    // Lay many arriving bolts until one branches.
    for (int i = 0; i < 400 && scene().joints.size() < 401; ++i) add(j);
    tick();
    std::size_t branches = 0;
    for (const Joint& b : scene().joints)
        if (b.id > 400) {
            ++branches;
            const auto& k = std::get<jk::Bolt>(b.kind);
            EXPECT_FALSE(k.glow);
            EXPECT_EQ(k.target, glm::vec3(5, 0, 0));
            EXPECT_EQ(b.max_points, 50u);
            EXPECT_EQ(b.life, 2);
            EXPECT_TRUE(b.scroll);
            // The product is checked and not its two factors: a branch may differ in width as long
            // as its jitter makes up for it.
            EXPECT_NEAR(k.jitter * b.width, 512.0f, 1e-3f);
        }
    // With 400 bolts at one in 32, about 12 branches are expected. None at all has a chance of
    // roughly 3 in a million, and 40 lies far outside the usual spread, so the bounds hold for
    // nearly any seed.
    EXPECT_GT(branches, 0u) << "about one in 32 arriving bolts branches";
    EXPECT_LT(branches, 40u);
}

TEST_F(Kinds, CrackleIsRelaidEveryTickWithExactlyItsPoints) {
    J j = ribbon(jk::Crackle{{500, 0, 0}, 60, 30});
    j.speed = 40;
    // Eight points give exactly eight here, whereas a bolt adds the point it ended on and lays
    // seven for a limit of six.
    j.max_points = 8;
    add(j);
    tick();
    ASSERT_EQ(joint().trail.size(), 8u);
    const glm::vec3 first = joint().trail.front().point;
    tick();
    EXPECT_EQ(joint().trail.size(), 8u);
    EXPECT_NE(joint().trail.front().point, first) << "a new random path";
    EXPECT_EQ(joint().trail.back().point, glm::vec3(0)) << "always from the head";
}

TEST_F(Kinds, StrikeEndsOnItsEndPointWithItsPointCount) {
    // Five points leave room for nothing but the end and its closing steps; twelve also leave room
    // for main steps, the first of which goes from 800 down to 784.
    for (const std::uint64_t points : {5ull, 12ull}) {
        scene().joints.clear();
        J j = ribbon(jk::Strike{{0, 0, 0}, {0, 0, -16}, {10, 10, 0}, {10, 10, 0}});
        j.head = {0, 0, 800};
        j.max_points = points;
        add(j);
        // The second tick shows that the count does not grow when a strike is stepped again.
        tick(2);
        const TrailRing& t = joint().trail;
        ASSERT_EQ(t.size(), points);
        EXPECT_EQ(t.front().point, glm::vec3(0)) << "the newest point is the end";
        EXPECT_EQ(t.front().side, glm::vec3(5, 0, 0)) << "a downward step: the side is x";
        if (points == 5) EXPECT_NE(t.back().point.z, 800.0f - 16) << "only the four closing steps";
        else EXPECT_NEAR(t.back().point.z, 800.0f - 16, 1e-4f) << "the first main step";
    }
}

TEST_F(Kinds, OrbitLaysEightPointsATickShedsBoltsAndStopsWhenFull) {
    J j = ribbon(jk::Orbit{{0, 0, 0}, 0, 100, 10});
    j.max_points = 12;
    j.life = 20;
    add(j);
    tick();
    // Index 0 and not joint(), since the bolts shed in this tick now stand behind the orbit in the
    // list.
    const Joint& orbit = scene().joints[0];
    EXPECT_EQ(orbit.trail.size(), 8u);
    EXPECT_EQ(orbit.trail.back().point, glm::vec3(0, -100, 0)) << "angle 0 lies at -y";
    // Eight points at 10 degrees each bring the angle from 0 to 80.
    EXPECT_EQ(std::get<jk::Orbit>(orbit.kind).angle, 80.0f);
    // Eight points have seven gaps between them, so 14 bolts join the orbit itself.
    EXPECT_EQ(scene().joints.size(), 1u + 2 * 7) << "two bolts between each two heads";
    EXPECT_NEAR(orbit.colour.r, 19.0f / 30, 1e-6f);
    // The next free id counts the joints ever added, so the difference stays right even if some
    // bolts are gone by then.
    const std::uint32_t before = scene().next_joint;
    tick();
    EXPECT_EQ(scene().joints[0].trail.size(), 12u);
    tick();
    // Only 4 of the 12 points were still free. The first of them also joins up with the last point
    // of the tick before, so four points make four gaps and eight bolts.
    EXPECT_EQ(scene().next_joint, before + 2 * 4) << "full: nothing more";
    EXPECT_NEAR(scene().joints[0].colour.r, 17.0f / 30, 1e-6f) << "its colour still follows its life";
}

// [SECTION] Homing

TEST_F(Kinds, SeekFadesInOverItsLastTicksAndFliesStraightWithoutATarget) {
    // The null target leaves the heading alone, so the head moves along x by the new speed, 10 + 2
    // = 12.
    J j = ribbon(jk::Seek{2, {1, 0.5f, 0}, Entity::null()});
    j.life = 15;
    j.speed = 10;
    add(j);
    tick();
    EXPECT_LT(joint().colour.r, 0.0f) << "life 14: below zero, drawn as nothing";
    EXPECT_EQ(joint().head, glm::vec3(12, 0, 0)) << "no turn, faster by its gain";
    tick(12);
    // One tick and then twelve bring the life from 15 to 2, where the full colour is reached
    // exactly.
    EXPECT_EQ(joint().life, 2);
    EXPECT_EQ(joint().colour, glm::vec3(1, 0.5f, 0));
}

TEST_F(Kinds, SeekTurnsTenDegreesATickTowardItsTarget) {
    // Seen from above, the target lies 90 degrees off the heading, so the limit of ten degrees
    // decides the turn and not the angle still to go.
    const Entity t = body({0, 1000, -120});
    J j = ribbon(jk::Seek{0, glm::vec3(1), t});
    j.speed = 10;
    add(j);
    tick();
    EXPECT_NEAR(std::atan2(joint().dir.y, joint().dir.x), 0.17453292f, 1e-4f);
}

TEST_F(Kinds, SteerStopsTurningAtItsLife) {
    // The target is 90 degrees off and a tick turns 30. The first tick, at life 29, turns; had the
    // second, at life 28, turned as well, the angle would be 60.
    J j = ribbon(jk::Steer{{0, 1000, 0}, 30, 28});
    j.speed = 10;
    add(j);
    tick(2);
    const glm::vec3 dir = joint().dir;
    EXPECT_NEAR(std::atan2(dir.y, dir.x), 30 * 0.017453292f, 1e-4f) << "turned at life 29 only";
    tick(3);
    EXPECT_EQ(joint().dir, dir) << "straight on from life 28";
}

TEST_F(Kinds, RiseClimbsThenHomesAndArrives) {
    // Starting at 103, the three ticks run at lives 102, 101 and 100, all of them still climbing.
    J j = ribbon(jk::Rise{{0, 0, 200}, 0, std::nullopt}, 103);
    j.dir = {0, 0, 1};
    add(j);
    tick(3);
    EXPECT_EQ(joint().head, glm::vec3(0, 0, 15)) << "5 a tick while life is above 99";
    // From life 100, twenty ticks alone could bring the life no lower than 80, so a life of 0 can
    // only come from arriving. The bound keeps a joint that misses its target from looping for
    // ever.
    for (int i = 0; i < 20 && joint().life > 0; ++i) tick();
    EXPECT_EQ(joint().life, 0) << "arrived";
    ASSERT_FALSE(scene().lights.empty());
    EXPECT_EQ(scene().lights.back().colour, glm::vec3(0.5f, 1.0f, 0.8f));
    EXPECT_EQ(scene().lights.back().range, 3.0f);
}

TEST_F(Kinds, RiseWobblesOnlyTowardPositiveXAndY) {
    // A life of 200 keeps it climbing through all 20 ticks, as it ends them at 180. The joint
    // points along x, and still each tick lifts it by 6 in z.
    add(ribbon(jk::Rise{{0, 0, 0}, 3, std::nullopt}, 200));
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 before = joint().head;
        tick();
        const glm::vec3 d = joint().head - before;
        // With a spread of 3 the sideways step is 0, 3, 6, 9 or 12: a whole multiple of the
        // spread, and not below zero.
        EXPECT_TRUE(d.x >= 0 && d.x <= 12 && std::fmod(d.x, 3.0f) == 0) << d.x;
        EXPECT_TRUE(d.y >= 0 && d.y <= 12) << d.y;
        EXPECT_EQ(d.z, 6.0f);
    }
}

TEST_F(Kinds, RiseWithAGoneTargetHomesOnItsOwnHead) {
    // No entity answers to the target given below, so the joint homes on the spot it already
    // occupies. The first speeds come to 5, 27 and 37, and the last is too fast to count as an
    // arrival.
    struct Row {
        float spread, speed;
        bool arrives;
    };
    // The first homing speed: min(speed + 5, 30) or min(speed + 7, 40).
    for (const Row r : {Row{0, 0, true}, {1, 20, true}, {1, 30, false}}) {
        scene().joints.clear();
        // Life 99 is 98 within the tick, which is past the climb, so the very first tick homes.
        J j = ribbon(jk::Rise{{0, 0, 0}, r.spread, Entity{77, 3}}, 99);
        j.speed = r.speed;
        add(j);
        tick();
        EXPECT_EQ(joint().life == 0, r.arrives) << r.spread << " " << r.speed;
    }
}

TEST_F(Kinds, SwoopLaunchesUntilItsLifeAndOnlyTheBrightOneDims) {
    J bright = ribbon(jk::Swoop{true, {}, Entity::null()}, 30);
    bright.speed = 5;
    bright.colour = glm::vec3(1);
    add(bright);
    J plain = ribbon(jk::Swoop{false, {}, Entity::null()}, 30);
    plain.colour = glm::vec3(1);
    add(plain);
    tick(6);
    // Taken after both joints are added, and good for as long as no further joint joins the list.
    Joint& b = scene().joints[0];
    EXPECT_NEAR(b.head.z, 15.0f, 1e-4f) << "six launch ticks, lives 29 to 24";
    EXPECT_EQ(b.speed, 5.0f) << "its speed kept while launching";
    tick();
    EXPECT_NEAR(b.head.z, 15.0f, 1e-4f) << "life 23: homing";
    // The first homing tick adds 5 to the speed it was launched with.
    EXPECT_EQ(b.speed, 10.0f);
    // 23 ticks in all, so the life is now 7 and the bright one has been dimmed at lives 8 and 7.
    tick(16);
    EXPECT_LT(b.colour.r, 1.0f) << "dims from life 8";
    EXPECT_EQ(scene().joints[1].colour, glm::vec3(1)) << "never divided";
    EXPECT_EQ(scene().lights.back().range, 2.0f);
}

TEST_F(Kinds, SwoopBrakesOnlyInASharpTurnCloseToItsTarget) {
    struct Row {
        const char* what;
        glm::vec3 target;  // from the head, which flies along x
        float speed;       // before the tick's +5
        float after;
    };
    // Each tick first adds 5. A start of 20 gives 25, and braking brings that to 15. The slow row
    // ends on 15 as well, but as 10 + 5 with no braking.
    const Row rows[] = {
        {"near, sharp", {0, 50, 0}, 20, 15},
        {"near, dead ahead", {50, 0, 0}, 20, 25},
        {"too far", {0, 100, 0}, 20, 25},
        {"too slow", {0, 50, 0}, 10, 15},
        {"just within 70", {0, 70, 0}, 20, 15},
    };
    for (const Row& r : rows) {
        scene().joints.clear();
        const Entity t = body(r.target);
        // Life 20 is already below the launch lives, so the tick homes at once.
        J j = ribbon(jk::Swoop{false, {}, t}, 20);
        j.speed = r.speed;
        add(j);
        tick();
        EXPECT_FLOAT_EQ(joint().speed, r.after) << r.what;
        // The head started at the origin, so its distance from there is the step just taken.
        // Moving before braking would give 25 in the braked rows.
        EXPECT_NEAR(glm::length(joint().head), r.after, 1e-3f) << r.what << ": it moves at the braked speed";
        app.world().despawn(t);
    }
}

TEST_F(Kinds, ChaseLosesATickNearItsTargetAndShedsTwoGlows) {
    // The target stands where the chase's two offset draws put its aim point on the head.
    Roll mirror = roll;
    // Drawn from a copy, so the joint's own tick still gets these same two numbers. The order
    // matters: x is drawn first, then y.
    const float ox = -70 + 149 * mirror.draw(), oy = -70 + 149 * mirror.draw();
    const Entity t = body({-ox, -oy, -50});
    J j = ribbon(jk::Chase{t});
    j.speed = 20;
    j.colour = glm::vec3(1);
    add(j);
    tick();
    // A plain tick would leave 29 of the 30 ticks it started with.
    EXPECT_EQ(joint().life, 28) << "within 50: one tick sooner";
    EXPECT_EQ(count("Effect/flare01.OZJ"), 1u);
    EXPECT_EQ(count("Effect/Shiny02.OZJ"), 1u);
    EXPECT_EQ(scene().particles[0].size, 2 + 2 * 2.0f);
    app.world().despawn(t);
    // Both are copied before the next tick moves the joint.
    const glm::vec3 dir = joint().dir, head = joint().head;
    tick();
    EXPECT_EQ(joint().dir, dir) << "no target: straight on";
    EXPECT_EQ(joint().head, head + dir * 2.0f) << "speed 22 less 20";
}

// [SECTION] Spirits, wisps and souls

TEST_F(Kinds, ASpiritScansAtOldLivesThatAreMultiplesOf15) {
    const Entity caster = body({0, 0, 0});
    struct Row {
        std::int32_t life;
        std::size_t scans;
    };
    // The old life is the one before the tick takes its share. Starting from 15, the 55 ticks run
    // well past -15 and -30, so a count of 2 also shows that scanning ends with the life at 0.
    for (const Row r : {Row{49, 4}, {15, 2}}) {  // 45, 30, 15, 0; 15 and 0
        scene().joints.clear();
        // The sub-tick does not empty the queue, so the first row's scans would otherwise count
        // for the second.
        q.scans.clear();
        add(ribbon(jk::Spirit{true, {0, 0, 200}, 0, 0, 0, 0, {}, caster}, r.life));
        tick(55);
        ASSERT_EQ(q.scans.size(), r.scans) << r.life;
        EXPECT_EQ(q.scans[0].caster, caster);
    }
}

TEST_F(Kinds, ASpiritKeepsCirclingWhereItsCasterWas) {
    const Entity caster = body({500, 0, 0});
    // The caster's position starts at the origin here, so finding 500 in it after a tick shows it
    // was read from the living caster.
    J j = ribbon(jk::Spirit{false, {0, 0, 200}, 0, 90, 0, 0, {}, caster}, 100);
    j.width = 80;
    add(j);
    tick();
    EXPECT_EQ(std::get<jk::Spirit>(joint().kind).caster_pos, glm::vec3(500, 0, 0));
    ASSERT_EQ(scene().spirits.size(), 1u) << "80 wide: in the spirit map";
    EXPECT_EQ(scene().spirits.find(joint().id)->head, joint().head);
    EXPECT_EQ(scene().lights.back().colour.r, scene().lights.back().colour.g);
    EXPECT_LT(scene().lights.back().colour.r, 0.0f) << "a shadow";
    // With the caster gone there is nothing left to read, and the last position known must stay
    // and not fall back to the origin.
    app.world().despawn(caster);
    tick(5);
    EXPECT_EQ(std::get<jk::Spirit>(joint().kind).caster_pos, glm::vec3(500, 0, 0));
}

TEST_F(Kinds, ASpiritsHeightBandHoldsAtItsUpperEdge) {
    // At 400 the pitch is left alone; at 401 it is forced to 5 and its drift is cleared. The
    // position and the caster's position share the row's height, so the difference between those
    // two cannot be what sets the limit.
    struct Row {
        float z;        // height of the point it moves to
        bool clamped;   // the new pitch is forced to 5
    };
    for (const Row r : {Row{400, false}, {401, true}}) {
        scene().joints.clear();
        // Pitch 0 keeps the height: the point it moves to is its position shifted 70 along y.
        add(ribbon(jk::Spirit{false, {0, 70, r.z}, 0, 0, 0, 0, {0, 0, r.z}, Entity::null()}, 100));
        tick();
        const auto& k = std::get<jk::Spirit>(joint().kind);
        EXPECT_EQ(k.pitch == 5.0f, r.clamped) << r.z;
        EXPECT_EQ(k.pitch_drift == 0.0f, r.clamped) << r.z;
    }
}

TEST_F(Kinds, ABoundWispLivesByItsOwnersBuffs) {
    // Static, so the array outlives the joints that are handed it.
    static constexpr std::uint8_t KEEPS[] = {7};
    const Entity owner = body({0, 0, 0});
    add(ribbon(jk::Wisp{{}, 10, 5, 50, 3, owner, 33, KEEPS}));
    add(ribbon(jk::Wisp{{}, 10, 5, 50, 3, owner, 33, {}}));
    // The buffs are looked up under the 33 given to the wisps; the owner body was spawned without
    // being told that number.
    buffs().add(33, 7);
    tick();
    // The kept wisp's life is set to 100 and not counted down from the 30 it was added with.
    EXPECT_EQ(scene().joints[0].life, 100);
    EXPECT_EQ(scene().joints[0].trail.size(), 1u);
    EXPECT_EQ(scene().joints[1].life, -1) << "an empty buff list ends it at once";
    EXPECT_TRUE(scene().joints[1].trail.empty());
    // Losing the one buff in its list ends the wisp in the very next tick.
    buffs().remove(33, 7);
    tick();
    EXPECT_EQ(scene().joints[0].life, -1);
}

TEST(Wander, EvenOrNegativeSeedsRunTimeBackward) {
    // h = seed x 53731 + t, t = +stamp for odd positive seeds, -stamp otherwise.
    EXPECT_EQ(internal::wander(2, 53731), internal::wander(1, 0));
    // The first seed gives -53731 - 10 = -53741 and the second 0 - 53741, the same value. Likewise
    // above, 2 x 53731 - 53731 equals 1 x 53731 + 0.
    EXPECT_EQ(internal::wander(-1, 10), internal::wander(0, 53741));
    const glm::vec3 w = internal::wander(5, 123);
    EXPECT_LE(std::abs(w.x), 2.0f);
    EXPECT_LE(std::abs(w.z), 1.0f);
}

TEST_F(Kinds, ASoulWithoutItsTargetDriftsOverItsStartAndBurstsAtTheEnd) {
    // The head begins at the origin, far from the start, so ending near (1000, 1000) shows that
    // the path is laid around the start and not around the head.
    add(ribbon(jk::Soul{{1000, 1000, 0}, 4, 0, Entity::null()}, 3));
    tick();
    EXPECT_EQ(count("Effect/Shiny02.OZJ"), 1u);
    EXPECT_EQ(count("Effect/flare01.OZJ"), 2u);
    tick(2);
    const glm::vec3 head = joint().head;
    EXPECT_LT(glm::distance(glm::vec2(head), glm::vec2(1000, 1000)), 100.0f);
    EXPECT_NEAR(head.z, 100.0f, 60.0f);
    EXPECT_EQ(count("Effect/Explotion01.OZJ"), 1u) << "life 0";
    // Exactly one boom, and at the very point where the head ended.
    EXPECT_EQ(scene().booms, (std::vector<glm::vec3>{head}));
}

TEST_F(Kinds, ASoulSettlingAtMinusThirtyStaysSomewhere) {
    // Only finite coordinates are asked for, not a place: an infinite or NaN head would pass into
    // whatever is worked out from it.
    add(ribbon(jk::Soul{{0, 0, 0}, 1, -30, Entity::null()}, 20));
    tick();
    EXPECT_TRUE(std::isfinite(joint().head.x) && std::isfinite(joint().head.z));
}

// [SECTION] Straight, driven and sliding

TEST_F(Kinds, ColumnWaitsThenRisesFasterAsAFlatCross) {
    // After one tick the life is 19. A start of 10 is still waiting, while 40 has been reached
    // from the outset. The later checks go on with the second column.
    for (const std::int32_t start : {10, 40}) {
        scene().joints.clear();
        J j = ribbon(jk::Column{start}, 20);
        j.speed = 1;
        add(j);
        tick();
        EXPECT_EQ(joint().head.z, start >= 19 ? 1.0f : 0.0f) << start;
    }
    tick();
    EXPECT_EQ(joint().head.z, 1.0f + 6) << "5 faster each tick";
    // Side and up both lie level, at right angles to the climb, each half the width long.
    EXPECT_EQ(joint().trail.front().side, glm::vec3(5, 0, 0));
    EXPECT_EQ(joint().trail.front().up, glm::vec3(0, -5, 0));
}

TEST_F(Kinds, SlideIsLaidWholeThenSlidesToAStop) {
    // Points 20 apart: four of them lie at 0, 20, 40 and 60.
    J j = ribbon(jk::Slide{20});
    j.max_points = 4;
    j.speed = 5;
    add(j);
    tick();
    ASSERT_EQ(joint().trail.size(), 4u);
    EXPECT_EQ(joint().trail.front().point, glm::vec3(0)) << "its first point at the head";
    EXPECT_EQ(joint().trail.back().point, glm::vec3(60, 0, 0));
    // The speed drops by 2 a tick and stops before it would turn negative, so five ticks move the
    // ribbon by 9 and it does not slide back.
    tick(5);
    EXPECT_EQ(joint().trail.front().point, glm::vec3(5 + 3 + 1, 0, 0)) << "5, 3, 1, then still";
    EXPECT_EQ(joint().head, glm::vec3(0));

    // With no points allowed, the slide has no first or last point to work from, and the ticks
    // must cope with that.
    J none = ribbon(jk::Slide{20});
    none.max_points = 0;
    add(none);
    tick(2);
    EXPECT_TRUE(joint().trail.empty()) << "nothing to lay, tried again each tick";
}

TEST_F(Kinds, BeamLaysAGrowingNumberOfPointsAfterItsDelay) {
    J j = ribbon(jk::Beam{2, 1, false, 0, 0, 0});
    j.max_points = 20;
    j.speed = 10;
    add(j);
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 5; ++i) {
        tick();
        sizes.push_back(joint().trail.size());
    }
    // After the tick of delay, a tick lays one point fewer than its segments and then adds two
    // segments: 2, 4, 6 and 8 segments lay 1, 3, 5 and 7 points, which sum to 1, 4, 9 and 16.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 1, 4, 9, 16}));
    EXPECT_EQ(std::get<jk::Beam>(joint().kind).segments, 10u);
    // Ten segments would bring the trail to 25 points, so five must go.
    tick();
    EXPECT_EQ(joint().trail.size(), 20u) << "trimmed to its limit";
    tick();
    EXPECT_EQ(joint().trail.size(), 20u) << "full: nothing laid";
    EXPECT_EQ(std::get<jk::Beam>(joint().kind).segments, 14u) << "but its segments still grow";
}

TEST_F(Kinds, ABeamOfNoSegmentsLaysNothingThatTick) {
    // The count is unsigned, so one less than 0 would wrap to a huge number of points. Both rows
    // must lay none and still grow, to 2 and 3.
    for (const std::uint32_t segments : {0u, 1u}) {
        scene().joints.clear();
        add(ribbon(jk::Beam{segments, 0, false, 0, 0, 0}));
        tick();
        EXPECT_TRUE(joint().trail.empty());
        EXPECT_EQ(std::get<jk::Beam>(joint().kind).segments, segments + 2);
    }
}

TEST_F(Kinds, ATwistedBeamCirclesItsPath) {
    J j = ribbon(jk::Beam{3, 0, true, 20, 90, 90});
    j.dir = {0, 1, 0};
    add(j);
    tick();
    // Three segments lay two points; the older one is at the back.
    ASSERT_EQ(joint().trail.size(), 2u);
    // Up (0, 0, 1) turned 90 degrees about the travel (0, 1, 0), then 180: the points swap sides.
    EXPECT_NEAR(joint().trail.back().point.x, 20.0f, 1e-4f);
    EXPECT_NEAR(joint().trail.front().point.x, 0.0f, 1e-4f) << "radius 17.5 at 180 degrees";
    EXPECT_NEAR(joint().trail.front().point.z, -17.5f, 1e-4f);
    // The radius shrinks by 2.5 with each point: 20, then 17.5, then 15 for the next tick.
    EXPECT_EQ(std::get<jk::Beam>(joint().kind).radius, 15.0f);
}

TEST_F(Kinds, CrawlJumpsOntoTheGroundAndStopsGrowingWhenFull) {
    // Ground at 0 in the first column and 40 everywhere else, a sheer step right in the crawl's
    // path.
    for (int y = 0; y < 256; ++y)
        for (int x = 1; x < 256; ++x) map.terrain.height[std::size_t(y) * 256 + x] = 40;
    J j = ribbon(jk::Crawl{1});
    j.max_points = 3;
    j.speed = 100;
    add(j);
    tick();
    // 43 is the ground's 40 plus 3, with no climb spread over several ticks.
    EXPECT_EQ(joint().head, glm::vec3(100, 0, 43)) << "onto the step in one tick";
    tick(3);
    EXPECT_EQ(joint().trail.size(), 2u) << "one short of its limit";
    // Four ticks have run, each adding half a unit more than the one before. The speed goes on
    // growing although the trail is full.
    EXPECT_EQ(joint().speed, 100 + 1 + 1.5f + 2 + 2.5f);
}

// [SECTION] Curves

TEST_F(Kinds, HelixOfNoStepsOnlyGrowsItsRadius) {
    add(ribbon(jk::Helix{false, {}, {0, 1, 0}, 10, 1.5f, 0, 5, 0, 0.5f}));
    tick();
    EXPECT_TRUE(joint().trail.empty());
    // The radius is multiplied by its growth once a tick, 10 x 1.5, even with no step to use it.
    EXPECT_EQ(std::get<jk::Helix>(joint().kind).radius, 15.0f);
}

TEST_F(Kinds, HelixHoldsOneShortOrDropsItsOldest) {
    for (const bool hold : {true, false}) {
        scene().joints.clear();
        add(ribbon(jk::Helix{hold, {}, {0, 1, 0}, 10, 1, 0, 2, 4, 0.5f}));
        // Four ticks of four steps make 16 steps, each 2 higher. Holding stops at the ninth, at
        // height 18; otherwise all 16 are laid, up to 32, and the oldest points drop out to keep
        // ten.
        tick(4);
        EXPECT_EQ(joint().trail.size(), hold ? 9u : 10u) << hold;
        EXPECT_NEAR(joint().trail.front().point.y, hold ? 18.0f : 32.0f, 1e-4f) << hold;
        EXPECT_NEAR(glm::length(glm::vec2(joint().trail.front().point.x, joint().trail.front().point.z)), 10.0f, 1e-4f);
    }
}

TEST_F(Kinds, SpiralCirclesRisingAndGrowing) {
    J j = ribbon(jk::Spiral{{0, 0, 0}, 40, 2, 0, 0, 1, 3, 0, 1, 0});
    j.life = 1;
    add(j);
    tick();
    // The head is placed with the radius of 40 it came with; the growth to 42 counts from the next
    // tick on.
    EXPECT_NEAR(glm::distance(joint().head, glm::vec3(40, 0, 3)), 0.0f, 1e-4f) << "life 0, angle 0";
    EXPECT_EQ(joint().width, 11.0f);
    EXPECT_EQ(std::get<jk::Spiral>(joint().kind).radius, 42.0f);
}

TEST_F(Kinds, SwayKeepsSwingingPastZeroAmplitudeReversed) {
    add(ribbon(jk::Sway{{0, 0, 0}, 0.05f, 1, 0}, 5));
    tick();
    const float first = joint().head.x;  // sin(4 / 2.5) x 0.05
    EXPECT_GT(first, 0.0f);
    tick();
    // The sine itself is still positive here, sin(3 / 2.5) being about 0.93, so the sign can only
    // come from the amplitude.
    EXPECT_LT(joint().head.x, 0.0f) << "amplitude -0.05: the swing reversed";
    EXPECT_NEAR(joint().head.z, 1.0f + 0.9f, 1e-5f);
}

TEST_F(Kinds, GlideMovesOverTenTicksAndKeepsItsDirectionWhenStill) {
    J j = ribbon(jk::Glide{{0, 0, 0}, {100, 0, 0}}, 22);
    j.dir = {0, 1, 0};
    add(j);
    // These are the old lives 22 and 21. Nothing has moved yet, so a direction taken from the
    // movement would have no length; the given one must stay.
    tick(2);
    EXPECT_EQ(joint().head, glm::vec3(0)) << "at the start from old life 21 on";
    EXPECT_EQ(joint().dir, glm::vec3(0, 1, 0));
    tick(5);
    // Five of the ten moving ticks are done, old lives 20 to 16, so half of the 100 is covered.
    EXPECT_NEAR(joint().head.x, 50.0f, 1e-4f) << "old life 16: halfway";
    EXPECT_EQ(joint().width, 15 * 3.0f);
    tick(5);
    EXPECT_EQ(joint().head, glm::vec3(100, 0, 0)) << "at the end from old life 11";
    EXPECT_EQ(joint().dir, glm::vec3(1, 0, 0));
}

// [SECTION] Through the plug-in's frames

using Frames = fx_test::FxApp;

TEST_F(Frames, SpiritScansAndSoulSoundsLeaveAsMessages) {
    // The four frames tick the spirit at old lives 16, 15, 14 and 13, of which 15 alone is a scan.
    J spirit = ribbon(jk::Spirit{true, {0, 0, 200}, 0, 0, 0, 0, {}, hero}, 16);
    ASSERT_TRUE(scene().add_joint(spirit));
    ASSERT_TRUE(scene().add_joint(ribbon(jk::Soul{fx_test::HERO_AT, 2, 0, hero}, 31)));
    std::vector<evil_spirit::SpiritScan> scans;
    std::size_t meteors = 0;
    for (int i = 0; i < 4; ++i) {
        // One frame at a time, reading the messages after each, so that those of every frame are
        // counted.
        frames(1);
        for (const auto& m : app.world().resource<engine::ecs::Messages<evil_spirit::SpiritScan>>().newer())
            scans.push_back(m.value);
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            meteors += m.value.path == "Sound/eMeteorite.wav";
    }
    ASSERT_EQ(scans.size(), 1u) << "old life 15";
    EXPECT_EQ(scans[0].caster, hero);
    EXPECT_EQ(meteors, 1u) << "29 ticks before the soul's end";
}

}  // namespace
