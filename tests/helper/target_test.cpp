// Target choice and attack: whose monsters may be hunted, the special kinds, the lock kept or
// left by the circle and the monster's life, switching to a harder hitter, Golden Kessa first,
// and the attack by skill, by plain swing or by waiting for mana.
#include <gtest/gtest.h>

#include "helper/target.hpp"
#include "helper_app.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"

namespace helper_test {
namespace {

using input::KeyCode;

// Monsters and blows are fed in as actors and network events, and the tests then read what the
// helper left behind: its lock in h().target, the hero's plain swing, or a skill's aim. Swing and
// aim stay set until something clears them, so tests that look twice reset them in between.
class Target : public HelperApp {
protected:
    // A monster of kind `kind` on tile `t`.
    Entity foe(std::uint16_t id, player::Tile t, std::uint16_t kind = 3, std::optional<std::string> owner = std::nullopt) {
        // The base fixture's monster supplies the rest of the actor; only kind and owner are
        // replaced here. No owner means a wild monster, a name means that player's summon.
        actors::Actor a = monster(id, t);
        a.kind = kind;
        a.owner = std::move(owner);
        return actor(std::move(a));
    }
    void hits_us(std::uint16_t id, std::uint32_t damage) {
        // The hit on the hero carries no attacker, so the action naming the monster has to be
        // handled first, in a frame of its own. Without it the damage could not be credited to id.
        feed(net::Event{net::Event::Action{helper::HERO, id}});
        frame();
        feed(net::Event{net::Event::Hit{std::nullopt, damage, 0, 0}});
        frame();
    }
    // The life left is in 250ths, so 125 would be half. The blow itself is a token 1 damage.
    void life_of(std::uint16_t id, std::uint8_t of_250) {
        feed(net::Event{net::Event::Hit{id, 1, 0, of_250}});
        frame();
    }
    void knows(std::initializer_list<std::uint16_t> skills) {
        std::uint8_t i = 0;
        // Slots are numbered from 0 on each call and appended, so name all skills in one call; a
        // second would repeat slot numbers.
        for (std::uint16_t s : skills) res<skills::Skills>().known.emplace_back(i++, s);
    }
    std::optional<std::uint16_t> swing() { return hero_().attack; }
    std::optional<skills::Aim> cast() { return res<skills::Skills>().aim; }
};

TEST(SpecialKinds, AreTheListsKinds) {
    support::TableDigest d;
    for (std::uint16_t k : helper::SPECIAL_KINDS) d.row(k);
    // The digest pins the whole list, so changing any special kind means updating this value too.
    // 705 and 706 check the lookup at one edge.
    EXPECT_TRUE(d.check("344456ed14872eac"));
    EXPECT_FALSE(helper::special_kind(705));
    EXPECT_TRUE(helper::special_kind(706));
}

// A monster's owner decides whether it may be hunted: a stranger's is ignored even when it is the
// only one around, a party member's is allowed.
TEST_F(Target, ASummonOfAnotherPlayerIsNeverHuntedAPartyMembersGoldenGoesFirst) {
    res<party::Party>().members = {party::Member{.name = "Ayla"}, party::Member{.name = "Rosk"}};
    foe(0x0120, {101, 100}, 3, "Stranger");
    run();
    tick(2);
    EXPECT_FALSE(swing()) << "someone else's summon";
    foe(0x0121, {103, 100}, 3);
    foe(0x0122, {104, 101}, 700, "Rosk");
    tick(2);
    EXPECT_EQ(h().target, std::optional<std::uint16_t>(0x0122)) << "the party's Golden Kessa before a nearer monster";
    EXPECT_EQ(swing(), std::optional<std::uint16_t>(0x0122));
}

TEST_F(Target, AMonsterOnASafeTileOfTheCircleIsNeverHunted) {
    // The attribute grid is stored row by row, 256 tiles wide, so tile (101, 100) is entry 101 +
    // 256 * 100 = 25701.
    res<world::Map>().terrain.attr[std::size_t(101 + 256 * 100)] = 1;  // a safe tile beside the hero
    foe(0x0126, {101, 100});
    foe(0x0127, {104, 100});
    run();
    tick(2);
    EXPECT_EQ(h().target, std::optional<std::uint16_t>(0x0127)) << "the farther one, off the safe tile";
    EXPECT_EQ(swing(), std::optional<std::uint16_t>(0x0127));
    hits_us(0x0126, 40);
    // Twelve runs are more than the two seconds a switch needs, so the wait is not what keeps the
    // lock here.
    tick(12);
    EXPECT_EQ(h().target, std::optional<std::uint16_t>(0x0127)) << "hitting us from a safe tile makes no target either";
}

// Each entry is an actor, its distance and whether it is special. Specials are passed over unless
// the hero is in danger, even when nothing is in reach: the special at 5 loses to the plain one at
// 7.
TEST(Rankings, InReachFirstAndGoldenFirst) {
    actors::Actor a, b, c;
    a.id = 1, b.id = 2, c.id = 3;
    using R = helper::Ranked;
    const std::vector<R> list = {{&a, 1, true}, {&b, 1, false}, {&c, 5, false}};
    EXPECT_EQ(helper::in_reach_first(list, 1, false), &b) << "not special, in reach";
    EXPECT_EQ(helper::in_reach_first(list, 1, true), &a) << "in danger the first in reach";
    EXPECT_EQ(helper::in_reach_first({{&c, 5, true}, {&a, 7, false}}, 1, false), &a) << "none in reach: all of them";
    EXPECT_EQ(helper::in_reach_first({}, 1, false), nullptr);
    const std::vector<R> golds = {{&a, 4, false}, {&b, 2, false}, {&c, 2, false}};
    // The flags after the list say that the target is already golden and that the hero's life is
    // low; the last number is the current target's life share. Any of the three can hold a golden
    // monster back.
    EXPECT_EQ(helper::golden_first(golds, false, false, 1.0f), &b) << "the nearest, the first of equals";
    EXPECT_EQ(helper::golden_first(golds, false, true, 1.0f), nullptr) << "at 39% life";
    EXPECT_EQ(helper::golden_first(golds, false, false, 0.25f), nullptr) << "a target at 25% is finished first";
    EXPECT_EQ(helper::golden_first(golds, true, false, 1.0f), nullptr) << "already on a golden one";
}

TEST_F(Target, TheLockHoldsOutsideTheCircleWhileItHitsUsOrIsHurt) {
    // The circle: hunt range 6 gives a radius of 9 round the home tile (100, 100).
    struct Case {
        std::optional<std::uint8_t> life_250;
        bool attacks;
        bool kept;
    };
    // Outside the circle one reason is enough to keep the lock: the monster hits us, or its life
    // is low. 100 of 250 is 40% and keeps it, 150 is 60% and drops it.
    const Case cases[] = {{std::nullopt, true, true}, {100, false, true}, {150, false, false}};
    for (const Case& c : cases) {
        run();
        const Entity e = foe(0x0123, {101, 100});
        // The lock has to be taken while the monster is still inside the circle; moving it out
        // first would test the choice of a target instead.
        tick(2);
        ASSERT_EQ(h().target, std::optional<std::uint16_t>(0x0123));
        w().get_mut<actors::Actor>(e)->tile = {111, 100};  // two tiles outside the circle
        if (c.attacks) hits_us(0x0123, 10);
        if (c.life_250) life_of(0x0123, *c.life_250);
        tick();
        EXPECT_EQ(h().target.has_value(), c.kept) << "life " << int(c.life_250.value_or(250)) << " attacks " << c.attacks;
        // The next case uses the same id, so the entity, its entry by id and the hero's swing must
        // all go, or the old monster would leak into it.
        w().despawn(e);
        res<actors::Actors>().by_id.erase(0x0123);
        hero_().attack.reset();
        key(KeyCode::KeyZ);
        (void)sent();
    }
}

TEST_F(Target, ASwitchWantsTwoSecondsAndTwiceTheDamage) {
    run();
    foe(0x0124, {101, 100});
    tick(2);
    ASSERT_EQ(h().target, std::optional<std::uint16_t>(0x0124));
    foe(0x0125, {99, 100});
    hits_us(0x0124, 10);
    hits_us(0x0125, 10);
    tick(12);  // more than 2 s: equal damage never switches
    EXPECT_EQ(h().target, std::optional<std::uint16_t>(0x0124));
    // This brings the second monster to 10 + 40 = 50 against 10, well over twice. The first blows
    // still count, being less than 5 s old, and the two seconds have passed, so one run is enough
    // to switch.
    hits_us(0x0125, 40);
    tick();
    EXPECT_EQ(h().target, std::optional<std::uint16_t>(0x0125)) << "50 against 10 over 5 s";
}

TEST_F(Target, TheAttackCastsWhatCanGoAndSwingsOtherwise) {
    knows({3});
    setup().config.skills = {3, 0, 0};
    run();
    foe(0x0126, {102, 100});
    tick();
    ASSERT_TRUE(cast());
    EXPECT_EQ(*cast(), skills::Aim::monster(0x0126));
    EXPECT_EQ(res<skills::Skills>().request->first, 3u);
    EXPECT_FALSE(swing());
    // Clearing the finished cast lets the next run choose afresh; a request left standing would
    // look like a new one.
    res<skills::Skills>().aim.reset();
    res<skills::Skills>().request.reset();
    res<hud::Stats>().mana = 5;  // Lightning costs 10
    tick();
    EXPECT_EQ(swing(), std::optional<std::uint16_t>(0x0126)) << "out of mana, a plain swing";
}

TEST_F(Target, WithoutSwingsItWaitsForManaAndSaysWhyOnce) {
    knows({3});
    setup().config.skills = {3, 0, 0};
    setup().config.swing = false;
    run();
    res<hud::Stats>().mana = 5;
    foe(0x0127, {101, 100});
    // Several runs in the same state show that the chat line comes once and not on every run.
    tick(3);
    EXPECT_FALSE(swing());
    EXPECT_FALSE(cast());
    EXPECT_TRUE(h().starved);
    EXPECT_EQ(std::ranges::count(chat(), std::string("Out of mana: the helper waits.")), 1);
    // With mana back the same monster is attacked without further help, and the starved mark is
    // cleared.
    res<hud::Stats>().mana = 100;
    tick();
    EXPECT_TRUE(cast());
    EXPECT_FALSE(h().starved);
}

TEST_F(Target, ComboCastsItsSkillsInTurnAndTheNovaNeverGoes) {
    // 58 is among the known skills, so its refusal comes from the number and not from a skill the
    // hero lacks.
    knows({3, 9, 58});
    setup().config.combo = true;
    setup().config.skills = {3, 9, 58};
    run();
    foe(0x0128, {101, 100});
    std::vector<std::uint32_t> cast_skills;
    // Four runs for three slots: the first two cast 3 and 9, the other two stay at 58 and cast
    // nothing. A combo that skipped it would start again with 3.
    for (int i = 0; i < 4; ++i) {
        tick();
        if (cast()) cast_skills.push_back(res<skills::Skills>().request->first);
        res<skills::Skills>().aim.reset();
        res<skills::Skills>().request.reset();
    }
    EXPECT_EQ(cast_skills, (std::vector<std::uint32_t>{3, 9})) << "58 is never cast: the combo stays at its turn and swings";
    EXPECT_EQ(swing(), std::optional<std::uint16_t>(0x0128));
    // With the third slot empty the combo setting has no effect and the ordinary choice applies.
    // Skill 9 has neither delay nor condition, so only slot 0's skill is left.
    setup().config.skills = {3, 9, 0};
    EXPECT_EQ(helper::pick_skill(setup().config, 0, {0, 0}), (std::vector<std::uint16_t>{3})) << "two skills: no combo";
}

}  // namespace
}  // namespace helper_test
