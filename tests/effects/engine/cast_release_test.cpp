// Releasing queued casts: the release marks and the release test as rules, the rounds of the
// channel visuals; then cast_ticks in the effect chain: the longest wait, skills 52 and 77, the
// hero's spell counter, two ticks in one frame, the lightning of a waiting cast and its spark
// in a full scene, and the plasma storm.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "effects/engine/cast_ticks.hpp"
#include "effects/engine/queue.hpp"
#include "tests/effects/fixture.hpp"
#include "vocab/actors/actor.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Each row is one call of mark on a prepared cast. A mark can come from leaving the cast action,
// from reaching the frame at which the skill goes, or from the watched animation ending, jumping
// back or changing. Which of these apply depends on whether the caster is player-like and whether
// he is the hero.
TEST(ReleaseRules, Marks) {
    struct Case {
        const char* what;
        std::uint16_t skill;
        // The cast action seen at an earlier look; empty as long as none has been seen. With a
        // watch, being off the cast action releases at once. Without one the caster may not have
        // begun yet, so the cast waits, except for the hero past age 1.
        std::optional<std::uint64_t> watch;
        std::uint32_t age;
        // The frame at the earlier look. For a player-like caster, 1 after 4 in the same action
        // means that the animation started over, which releases; for a monster it does not.
        float last;
        std::uint64_t action;
        // The usual frame is 5. Skill 55 goes at 3 and skill 65 at 5.5, but for player-like
        // casters only: a monster keeps 5 for both, as the rows with action 3 show.
        float frame;
        bool finished, player_like, hero;
        bool released;
    } cases[] = {
        {"off its cast action, watched", 3, 40, 0, 0, 0, 0, false, true, false, true},
        {"off, unwatched, not the hero", 3, {}, 5, 0, 0, 0, false, true, false, false},
        {"off, unwatched, the hero past age 1", 3, {}, 2, 0, 0, 0, false, true, true, true},
        {"off, unwatched, the hero at age 1", 3, {}, 1, 0, 0, 0, false, true, true, false},
        {"action 142 is off", 3, {}, 2, 0, 142, 9, false, true, true, true},
        {"72 is off for the Nova", 40, 72, 0, 0, 72, 0, false, true, false, true},
        {"72 is on for others", 3, {}, 0, 0, 72, 1, false, true, false, false},
        {"first look below the frame", 3, {}, 0, 0, 60, 4.9f, false, true, false, false},
        {"first look at the frame", 3, {}, 0, 0, 60, 5, false, true, false, true},
        {"skill 55 goes at 3", 55, {}, 0, 0, 60, 3, false, true, false, true},
        {"a monster keeps 5 for skill 55", 55, {}, 0, 0, 3, 3, false, false, false, false},
        {"skill 65 waits past frame 5", 65, {}, 0, 0, 60, 5.4f, false, true, false, false},
        {"skill 65 goes at 5.5", 65, {}, 0, 0, 60, 5.5f, false, true, false, true},
        {"a monster's skill 65 goes at 5", 65, {}, 0, 0, 3, 5, false, false, false, true},
        {"the watched action went back", 3, 60, 0, 4, 60, 1, false, true, false, true},
        {"a monster's frame going back is no release", 3, 3, 0, 4, 3, 1, false, false, false, false},
        {"the watch changed action", 3, 60, 0, 2, 61, 1, false, true, false, true},
        {"the animation finished", 3, 60, 0, 2, 60, 3, true, true, false, true},
        {"a monster's action 5 is off, watched", 3, 3, 0, 0, 5, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        Pending p;
        p.skill = c.skill;
        p.watch = c.watch;
        p.age = c.age;
        p.last_frame = c.last;
        mark(p, c.action, c.frame, c.finished, c.player_like, c.hero);
        EXPECT_EQ(p.release, c.released) << c.what;
    }
    // A fresh cast at frame 2 is below 5 and is not released, yet the look is stored. The next
    // call compares against these two values, so they must follow the animation at each look.
    Pending p;
    mark(p, 60, 2, false, true, false);
    EXPECT_EQ(p.watch, 60u) << "on its cast action the watch follows";
    EXPECT_EQ(p.last_frame, 2.0f);
}

// The third value is the mark and the fourth the answer. An ordinary cast goes when marked or at
// age 14 at the latest. Skill 52 ignores the mark and goes at 5, while 77 goes at 1 and 47 at 3
// without any mark.
TEST(ReleaseRules, WhenACastGoes) {
    struct Case {
        std::uint16_t skill;
        std::uint32_t age;
        bool marked, goes;
    } cases[] = {
        {3, 13, false, false}, {3, 14, false, true}, {3, 1, true, true},  {52, 4, true, false},
        {52, 5, false, true},  {77, 1, false, true}, {47, 2, false, false}, {47, 3, false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(goes(c.skill, c.age, c.marked), c.goes) << c.skill << " at " << c.age;
}

// The second argument is the caster's kind, empty for a player-like one. The size is asserted
// before any indexing, so a shorter list ends the test instead of reading past its end.
TEST(ReleaseRules, ChannelRounds) {
    using R = Ribbon;
    EXPECT_TRUE(rounds(17, std::nullopt).empty()) << "a player-like caster's skill 17";
    EXPECT_TRUE(rounds(4, 48).empty());
    const auto player = rounds(3, std::nullopt);
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(player[0].bone, 33u);
    const auto other = rounds(3, 1);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].bone, 33u) << "bone A of the default row";
    EXPECT_EQ(other[0].ribbons[0], R::W1);
    EXPECT_EQ(other[0].spark, Spark::T);
    // Kind 34 gets two rounds on each hand. Rounds 1 and 2 are the pair on either side of the
    // change from bone 33 to bone 42.
    const auto golem = rounds(3, 34);
    ASSERT_EQ(golem.size(), 4u);
    EXPECT_EQ(golem[1].bone, 33u);
    EXPECT_EQ(golem[2].bone, 42u) << "A, A, B, B";
    // The same skill gives a player-like caster nothing and kind 61 ten rounds. Rounds 5 and 6 are
    // checked because the ribbon changes from R1 to L between them.
    const auto mage = rounds(17, 61);
    ASSERT_EQ(mage.size(), 10u);
    EXPECT_EQ(mage[5].ribbons[0], R::R1);
    EXPECT_EQ(mage[6].ribbons[0], R::L);
    EXPECT_EQ(mage[1].bone, 70u);
}

struct Release : fx_test::FxApp {
    void SetUp() override {
        FxApp::SetUp();
        // The hero needs an animation for his action and frame to be read, and some tests below
        // set them through this component.
        app.world().insert(hero, assets::Animated{});
        app.update();
    }
    // The body is not entered in Actors, and all of them share id 9: the casts here point at
    // entities directly. With fighter false the same kind number stands for an NPC.
    Entity monster(glm::vec3 at, std::uint16_t kind = 1, bool fighter = true) {
        actors::Actor a;
        a.id = 9;
        a.kind = kind;
        a.fighter = fighter;
        return app.world().spawn(std::move(a), Transform::from_translation(at), assets::Animated{},
                                 engine::ecs::ChildOf{root});
    }
    // Spawns the waiting cast directly, past the events and the queue's own rules, so a test
    // starts at age 0 with just the fields it sets.
    Entity queue(Entity caster, std::uint16_t skill, std::optional<Entity> target = std::nullopt) {
        Pending p;
        p.caster = caster;
        p.skill = skill;
        p.target = target;
        return app.world().spawn(std::move(p));
    }
    // Checks that the entity is alive before asking for its component. A despawned entity and one
    // that lost its Pending both count as released.
    bool waits(Entity e) { return app.world().alive(e) && app.world().try_get<Pending>(e); }
    std::size_t joints(std::string_view texture) {
        return std::size_t(std::ranges::count(scene().joints, texture, &Joint::texture));
    }
};

// The caster never enters a cast action and is not the hero, so nothing marks the cast. Age alone
// ends the wait: after 13 frames it is still there, and the 14th lets it go.
TEST_F(Release, ACasterWithoutACastFrameGoesAtAge14) {
    const Entity m = monster({13000, 12850, 0});
    const Entity e = queue(m, 4);
    frames(13);
    EXPECT_TRUE(waits(e));
    frames(1);
    EXPECT_FALSE(waits(e));
}

TEST_F(Release, Skill52GathersAtAge3AndGoesAt5AndSkill77AtOnce) {
    const Entity m = monster({13000, 12850, 0});
    const Entity pierce = queue(m, 52);
    const Entity infinity = queue(m, 77);
    // Marked from the start, to show that skill 52 keeps to its own times in spite of it.
    app.world().get_mut<Pending>(pierce)->release = true;
    frames(1);
    EXPECT_FALSE(waits(infinity));
    EXPECT_TRUE(waits(pierce)) << "the mark does not hasten it";
    // One frame before and two now make age 3, the tick on which the sphere appears. One more
    // frame gives age 4, still waiting, and the next gives 5.
    frames(2);
    std::size_t spheres = 0;
    for (const Fx& fx : app.world().query<const Fx>()) spheres += fx.number() == 68;
    EXPECT_EQ(spheres, 1u);
    frames(1);
    EXPECT_TRUE(waits(pierce));
    frames(1);
    EXPECT_FALSE(waits(pierce));
}

TEST_F(Release, TheHerosReleasesCountOnceEvenWithTwoTicksAFrame) {
    const Entity ours = queue(hero, 4);
    const Entity theirs = queue(monster({13000, 12850, 0}), 77);
    // The stamp counts the hero's releases. The monster's skill 77 goes during the next two frames
    // and must leave it as it was.
    const std::uint32_t before = app.world().resource<Inbound>().stamp;
    frames(2);  // the hero is off his cast action: marked once he is past age 1
    EXPECT_TRUE(waits(ours));
    EXPECT_FALSE(waits(theirs));
    EXPECT_EQ(app.world().resource<Inbound>().stamp, before) << "not the hero's";
    // 80 ms is two ticks, so both run inside a single update. A released cast that was handled
    // again on the second tick would show as before + 2.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(80)));
    app.update();  // two ticks: released on the first, left alone on the second
    EXPECT_FALSE(waits(ours));
    EXPECT_EQ(app.world().resource<Inbound>().stamp, before + 1);
    // One more update, to show that nothing is counted late.
    app.update();
    EXPECT_EQ(app.world().resource<Inbound>().stamp, before + 1);
}

TEST_F(Release, AWaitingLightningDrawsEachTickAndAFullSceneSkipsOnlyItsSpark) {
    const Entity m = monster({13000, 12850, 0});
    queue(hero, 3, m);
    // Without this the hero would be off his cast action and his cast would be marked once past
    // age 1. Action 60 below frame 5 keeps it waiting and drawing.
    app.world().get_mut<assets::Animated>(hero)->action = 60;  // casting, below its frame
    frames(1);
    EXPECT_EQ(joints("Effect/JointThunder01.OZJ"), 2u) << "W1 and W2";
    EXPECT_GE(std::ranges::count(scene().particles, "Effect/Thunder01.OZJ", &Particle::texture), 1);
    // A full scene skips the spark, not the ribbons.
    scene().particles.assign(MAX_PARTICLES, Particle{});
    frames(1);
    // Two more ribbons joined the two of the first tick, which are still alive.
    EXPECT_EQ(joints("Effect/JointThunder01.OZJ"), 4u);
    EXPECT_EQ(std::ranges::count(scene().particles, "Effect/Thunder01.OZJ", &Particle::texture), 0);
}

TEST_F(Release, AnNpcCastsAsACharacterNotAsAMonster) {
    // Action 60 at frame 3 is a character's cast reaching skill 55's frame; for a monster it is
    // no cast action at all, so its cast waits.
    struct Case {
        bool fighter;
        bool waits;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        const Entity caster = monster({13000, 12850, 0}, 1, c.fighter);
        auto& anim = *app.world().get_mut<assets::Animated>(caster);
        anim.action = 60;
        anim.frame = 3;
        // Speed 0 holds the animation at frame 3. If it ran on, the tick could see a later frame
        // and the case would no longer test the limit.
        anim.speed = 0;
        const Entity e = queue(caster, 55);
        frames(1);
        EXPECT_EQ(waits(e), c.waits) << (c.fighter ? "monster" : "NPC");
    }
}

// The target gets its own four bolts and four more as one of the monsters in range, the one at
// 13200 gets four, and the far one and the NPC get none: 12 in all.
TEST_F(Release, ThePlasmaStormBoltsTheTargetAndTheCrowd) {
    const Entity m = monster({13000, 12850, 0});
    monster({13200, 12850, 0});
    monster({20000, 12850, 0});  // out of range
    monster({13100, 12850, 0}, 1, false);  // an NPC: a monster number, but no monster
    const Entity e = queue(hero, 76, m);
    app.world().get_mut<Pending>(e)->release = true;
    frames(1);
    std::size_t bolts = 0, beams = 0;
    for (const Joint& j : scene().joints) {
        bolts += std::holds_alternative<jk::Bolt>(j.kind);
        beams += std::holds_alternative<jk::Beam>(j.kind);
    }
    // Four bolts toward the target and toward each of the two monsters in range (the target is
    // one of them); no pet: horn variant 1, so six beams.
    EXPECT_EQ(bolts, 4u * 3);
    EXPECT_EQ(beams, 6u);
}

// The first half changes the pet's type and reads the horns off the joints; the second half
// changes the range table and reads the reach off the number of bolts.
TEST_F(Release, ThePlasmaStormTakesItsHornsFromTheRividaTypeAndItsReachFromTheBook) {
    struct Case {
        std::uint8_t rivida;
        std::size_t beams;
        glm::vec3 colour;
    };
    // Every Rivida has the same item index; only its type picks the horns.
    const Case cases[] = {{0, 6, PLASMA_COLOURS[1]}, {1, 6, PLASMA_COLOURS[0]}, {2, 6, PLASMA_COLOURS[2]}, {3, 0, PLASMA_COLOURS[3]}};
    const Entity m = monster({13000, 12850, 0});
    for (const Case& c : cases) {
        // Joints outlive the frame that made them, so the scene is emptied before each case to
        // count its own alone.
        scene().joints.clear();
        Pending p;
        p.caster = hero;
        p.skill = 76;
        p.target = m;
        p.release = true;
        p.gear.class_ = 1;
        // Set by hand because this cast did not come through the queue. The fourth value, the
        // type, is the one that differs between the cases.
        p.gear.worn[8] = net::Worn{37, 13, 0, c.rivida, false};
        app.world().spawn(std::move(p));
        frames(1);
        std::size_t beams = 0;
        std::optional<glm::vec3> first;
        for (const Joint& j : scene().joints) {
            beams += std::holds_alternative<jk::Beam>(j.kind);
            if (!first && std::holds_alternative<jk::Bolt>(j.kind)) first = j.colour;
        }
        EXPECT_EQ(beams, c.beams) << "rivida type " << int(c.rivida);
        EXPECT_EQ(first, c.colour) << "rivida type " << int(c.rivida);
    }

    // About 7000 units from the hero, far outside the 600 used without a book, so it adds four
    // bolts only when the book gives the storm a long range.
    monster({20000, 12850, 0});
    const auto bolts_now = [&] {
        scene().joints.clear();
        app.world().get_mut<Pending>(queue(hero, 76, m))->release = true;
        frames(1);
        return std::size_t(std::ranges::count_if(scene().joints, [](const Joint& j) { return std::holds_alternative<jk::Bolt>(j.kind); }));
    };
    EXPECT_EQ(bolts_now(), 4u * 2) << "600 without a book";
    effects::SkillRanges book;
    // 77 entries make 76 the last valid index, so the storm has a place in the table but its range
    // is 0. That is treated like no entry, and 600 stays in force.
    book.tiles.assign(77, 0);
    app.insert_resource(book);
    EXPECT_EQ(bolts_now(), 4u * 2) << "a book without the storm's range";
    book.tiles[76] = 80;
    // Inserted a second time because the change was made to the local book. 80 tiles of 100 units
    // are 8000, enough for the far monster.
    app.insert_resource(book);
    EXPECT_EQ(bolts_now(), 4u * 3) << "80 tiles reach the far monster";
}

// The sparks come from the caster's action and need no target, ten for the one tick run here. The
// ribbons need a point to aim at, so this cast draws none.
TEST_F(Release, Action154ShedsTenFireSparksATickWithoutATarget) {
    const Entity m = monster({13000, 12850, 0});
    app.world().get_mut<assets::Animated>(m)->action = 154;
    queue(m, 4);
    frames(1);
    EXPECT_EQ(std::ranges::count(scene().particles, "Effect/Fire01.OZJ", &Particle::texture), 10);
    EXPECT_TRUE(scene().joints.empty()) << "no target point: no ribbons";
}

}  // namespace
