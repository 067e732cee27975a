// Nocks released at the shooter's frame (or cut off, or late), and arrows flown to their end in
// the fighting's app: at their range, on the target the server hit, with the bomb bolt's burst.
#include <gtest/gtest.h>

#include "combat/arrows.hpp"
#include "combat_app.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace combat_test;
using net::Event;

class Release : public CombatApp {
protected:
    Entity nock(Entity shooter, combat::Nock::Aim aim, net::WornSet look = {}, std::uint16_t skill = combat::PLAIN_SHOT) {
        return w().spawn(combat::Nock{std::nullopt, aim, shooter, look, skill});
    }
    // Returns copies, so a test may go on reading an arrow after later frames have moved or
    // despawned the entity it came from.
    std::vector<combat::Arrow> arrows() {
        std::vector<combat::Arrow> out;
        for (auto [e, a] : w().query<Entity, const combat::Arrow>()) out.push_back(a);
        return out;
    }
    bool exists(Entity e) { return w().alive(e); }
};

// The bull stands straight up the y axis from the hero at 50,50, so a shot at it must have a
// direction of y = 1. The hero's facing is never set here, which keeps the aim apart from it.
TEST_F(Release, TheArrowGoesAtTheFifthFrameTowardItsTarget) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity bull = actor(monster(7, {50, 55}));
    // Action 50 is one of the bow actions, in which the release waits for animation frame 5. The
    // test sets the frame by hand below, so the shot goes by the frame reached and not by the time
    // passed.
    anim().action = 50;
    anim().looping = false;
    const Entity n = nock(hero, bull);
    frame(3);
    EXPECT_TRUE(arrows().empty()) << "before the release frame";
    anim().frame = 5;
    frame();
    EXPECT_FALSE(exists(n));
    const auto flying = arrows();
    ASSERT_EQ(flying.size(), 1u);
    const combat::Arrow& a = flying[0];
    ASSERT_TRUE(std::holds_alternative<combat::OurShot>(a.kind));
    EXPECT_EQ(std::get<combat::OurShot>(a.kind).target, bull);
    EXPECT_NEAR(a.dir.y, 1.0f, 1e-6f) << "toward the target, not the way the hero faces";
    EXPECT_EQ(a.model, "Skill/Arrow01.bmd");
    EXPECT_TRUE(log.has("combat: arrow loosed at frame 5.0 of action 50"));
    // The AttackTime suffix belongs to shots loosed because the wait ran out; its absence proves
    // that the frame released this one.
    EXPECT_FALSE(log.has("AttackTime"));
}

TEST_F(Release, AShotLeftForAWalkIsCutOffAndAnotherGoesLate) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    anim().action = 50;
    const Entity cut = nock(hero, glm::vec3(1, 0, 0));
    // This frame runs while the bow action still plays, so the nock counts as started in it and
    // the walk that follows cuts it off. The second nock starts in action 38, has no bow action to
    // lose, and is loosed late.
    frame();
    anim().action = 15;  // walking
    frame(15);           // 0.56 s and a frame
    EXPECT_FALSE(exists(cut));
    EXPECT_TRUE(arrows().empty());
    EXPECT_TRUE(log.has("combat: arrow cut off, the shooter plays 15"));

    anim().action = 38;
    nock(hero, glm::vec3(1, 0, 0));
    frame(15);
    ASSERT_EQ(arrows().size(), 1u) << "a shot started outside the bow actions goes when the wait is over";
    EXPECT_TRUE(log.has(" (AttackTime 15)"));
}

TEST_F(Release, ANockWhoseShooterWentIsDropped) {
    const Entity archer = actor(monster(9, {55, 55}));
    // The target is the living hero, so the loss of the shooter alone must drop the nock.
    const Entity n = nock(archer, hero);
    w().despawn(archer);
    frame();
    EXPECT_FALSE(exists(n));
    EXPECT_TRUE(arrows().empty());
}

TEST_F(Release, AnArrowEndsAtItsRangeAfterThirtyTicks) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // Already at the release frame, the nock is loosed in the very next frame, and the arrow flies
    // its first tick there. With 28 more it has flown 29 and still exists; the thirtieth ends it.
    anim().frame = 5;
    nock(hero, glm::vec3(0, 1, 0));
    frame();
    ASSERT_EQ(arrows().size(), 1u) << "one tick flown in its first frame";
    frame(28);
    EXPECT_EQ(arrows().size(), 1u);
    frame();
    EXPECT_TRUE(arrows().empty());
    EXPECT_TRUE(log.has("effects: arrow Skill/Arrow01.bmd (our Triple Shot) ends at its range after 30 ticks"));
}

TEST_F(Release, OurArrowEndsOnTheMonsterTheServerHit) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity bull = actor(monster(7, {50, 52}));
    anim().frame = 5;
    nock(hero, bull);
    frame(2);
    // The hit names id 7, the arrow's own target. Only about five ticks have been flown by the
    // end, far short of the thirty of its range, so the hit must be what ends it.
    feed(Event{Event::Hit{7, 10, 0, 1}});
    frame(3);
    EXPECT_TRUE(arrows().empty());
    EXPECT_TRUE(log.has("ends on its target 7 (the server's hit)"));
}

TEST_F(Release, ABombBoltBurstsWhereItEnds) {
    net::WornSet crossbow{};
    crossbow[player::RIGHT] = net::Worn{14, 4};
    const Entity archer = actor(monster(9, {60, 60}));
    // The archer has an animation of its own; anim() would move the hero's and leave this nock
    // waiting.
    w().get_mut<assets::Animated>(archer)->frame = 5;
    nock(archer, glm::vec3(1, 0, 0), crossbow);
    frame();
    ASSERT_EQ(arrows().size(), 1u);
    EXPECT_TRUE(arrows()[0].falls);
    // One tick was flown in the frame that loosed the bolt, and these 39 make up its 40.
    frame(39);
    EXPECT_TRUE(arrows().empty()) << "after its 40 ticks";
    EXPECT_EQ(messages<effects::Bomb>().size(), 1u);
}

}  // namespace
