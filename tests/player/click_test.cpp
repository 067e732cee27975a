// Click-to-move: armed presses, the ground walk and its marker, dragging, Shift, the queue of a
// busy hero, the ice refusal, and picking actors and the ground under a ray.
#include <gtest/gtest.h>

#include "tests/player/logged.hpp"
#include "vocab/actors/actor.hpp"
#include "combat/pk.hpp"
#include "player/click.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace logged::player;

using namespace player;

// Feeds click_frame() hand-made input, one call for each frame. Hero, press state, queue and
// marker live as long as the test, so a press, a drag and a release act on each other as they do
// in play.
class Click : public ::testing::Test {
protected:
    void SetUp() override {
        // One attribute for each tile of the 256 by 256 map, stored at x + 256 * y. All are zero,
        // so nothing blocks a path and no tile is safe until a test says so. It must be filled
        // before the first frame reads the map.
        map.terrain.attr.assign(65536, 0);
        hero.tile = {10, 10};
        frame(up());  // the button is up once: presses count from now on
    }
    ClickInput up() { return {}; }
    // The first frame of a press: the button is down and has just gone down, with the pointer on
    // the given tile.
    ClickInput press_at(Tile t) {
        ClickInput in;
        in.left_down = in.left_pressed = true;
        in.cursor_inside = true;
        in.ground = t;
        return in;
    }
    // A later frame of the same press, down but not newly pressed. click_frame() treats this as
    // dragging.
    ClickInput hold_at(Tile t) {
        ClickInput in = press_at(t);
        in.left_pressed = false;
        return in;
    }
    void frame(const ClickInput& in) { click_frame(hero, press, queue, marker, map, in); }

    world::Map map;
    Player hero;
    Press press;
    ClickQueue queue;
    MoveMarker marker;
};

TEST_F(Click, GroundClickWalksAndShowsTheMarker) {
    support::LogCapture log;
    frame(press_at({14, 10}));
    EXPECT_EQ(hero.goal, (Tile{14, 10}));
    // The path leaves out the tile the hero stands on and ends with the goal: four steps from
    // (10,10) to (14,10).
    EXPECT_EQ(hero.path, (std::deque<Tile>{{11, 10}, {12, 10}, {13, 10}, {14, 10}}));
    EXPECT_TRUE(marker.shown);
    EXPECT_EQ(marker.tile, (Tile{14, 10}));
    EXPECT_EQ(marker.end, (Tile{14, 10}));
    // Dragging: a new path when the tile under the pointer changes, none while it stays.
    frame(hold_at({14, 10}));
    frame(hold_at({14, 12}));
    frame(hold_at({14, 12}));
    // Two walks from four frames: the press and the move to (14,12). The frames that hold the same
    // tile start none.
    EXPECT_EQ(log.count(WALK_TO), 2);
    EXPECT_EQ(hero.path.back(), (Tile{14, 12}));
}

TEST_F(Click, PressThatEnteredTheWorldIsDroppedUntilReleased) {
    // A new Press has not yet seen the button up, unlike the fixture's, which SetUp released once.
    // The click that chose the hero on an earlier screen would otherwise start a walk on arrival.
    Press fresh;
    click_frame(hero, fresh, queue, marker, map, press_at({14, 10}));
    EXPECT_FALSE(hero.goal);
    click_frame(hero, fresh, queue, marker, map, up());
    click_frame(hero, fresh, queue, marker, map, press_at({14, 10}));
    EXPECT_TRUE(hero.goal);
}

TEST_F(Click, ShiftOrAltDoNotWalk) {
    ClickInput in = press_at({14, 10});
    in.shift = true;
    frame(in);
    EXPECT_FALSE(hero.goal);
}

// The drops module walks the hero to a drop; the ground under it is no goal of its own.
TEST_F(Click, AClickOnADropOrdersItsPickUpAndWalksNowhereElse) {
    // The input names both a drop at (11,10) and the ground at (14,10) under the pointer. The
    // order goes into hero.pick as the drop's id and tile, and goal and path stay empty.
    ClickInput in = press_at({14, 10});
    in.drop = std::pair{std::uint16_t(9), Tile{11, 10}};
    frame(in);
    EXPECT_EQ(hero.pick, (std::optional<std::pair<std::uint16_t, Tile>>{{9, {11, 10}}}));
    EXPECT_FALSE(hero.goal);
    EXPECT_TRUE(hero.path.empty());
    ClickInput held = hold_at({15, 12});
    held.drop = in.drop;
    frame(held);
    // Plays the part of the drops module, which clears the order when the item is taken.
    hero.pick.reset();  // picked up
    // The press began on a drop, so it does not turn into a ground drag even when the pointer has
    // moved off to another tile.
    frame(hold_at({15, 12}));
    EXPECT_TRUE(hero.path.empty()) << "the button held after the pick-up does not walk";
    ClickInput busy = press_at({14, 10});
    busy.drop = std::pair{std::uint16_t(4), Tile{12, 10}};
    busy.busy = true;
    frame(busy);
    ASSERT_TRUE(queue.click);
    EXPECT_EQ(to_string(*queue.click), "Pick((4, (12, 10)))") << "a busy hero keeps the pick for later";
}

// A drop's name lies over the figures behind it: the click picks the drop up, also when a
// monster stands there, now or once the busy hero is free.
TEST_F(Click, ADropUnderThePointerWinsOverTheMonsterBehindIt) {
    // Kind 1 and fighter make this a monster that a plain press would attack, so the missing
    // attack is due to the drop.
    actors::Actor monster;
    monster.id = 40;
    monster.kind = 1;
    monster.fighter = true;
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        // Orders and queue are cleared before the release frame. That frame is not busy, and a
        // click still waiting in the queue would be carried out in it.
        hero.attack.reset();
        hero.pick.reset();
        queue.click.reset();
        frame(up());
        ClickInput in = press_at({14, 10});
        in.actor_rec = &monster;
        in.drop = std::pair{std::uint16_t(9), Tile{11, 10}};
        in.busy = busy;
        frame(in);
        EXPECT_FALSE(hero.attack);
        if (busy) {
            ASSERT_TRUE(queue.click);
            EXPECT_EQ(to_string(*queue.click), "Pick((9, (11, 10)))");
        } else {
            EXPECT_EQ(hero.pick, (std::optional<std::pair<std::uint16_t, Tile>>{{9, {11, 10}}}));
        }
    }
}

// The queue holds one click with the time it was made. It is carried out on the first frame that
// is not busy, unless Escape emptied it or it has grown older than 2 s.
TEST_F(Click, BusyHeroQueuesTheClick) {
    ClickInput in = press_at({14, 10});
    in.busy = true;
    in.action = 40;
    in.now = 1.0f;
    frame(in);
    ASSERT_TRUE(queue.click);
    EXPECT_EQ(to_string(*queue.click), "Walk((14, 10))");
    EXPECT_FALSE(hero.goal);
    in = press_at({12, 12});
    in.busy = true;
    in.now = 1.5f;
    frame(in);
    EXPECT_EQ(to_string(*queue.click), "Walk((12, 12))") << "a second click replaces the first";
    ClickInput ended = up();
    ended.now = 2.0f;
    // The click from 1.5 s is 0.5 s old at 2.0 s, still young enough.
    frame(ended);
    EXPECT_FALSE(queue.click);
    EXPECT_EQ(hero.goal, (Tile{12, 12})) << "carried out when the swing ends";

    in.now = 3.0f;
    frame(in);
    ClickInput esc = up();
    esc.escape = true;
    // The hero stays busy here, so the queue empties because of Escape and not because the click
    // was carried out.
    esc.busy = true;
    frame(esc);
    EXPECT_FALSE(queue.click) << "Escape empties the queue";

    // Queues the same click again, stamped 3.0 s. At 5.5 s it is 2.5 s old and past the limit.
    frame(in);
    ClickInput late = up();
    late.now = 5.5f;
    // The goal (12,12) from the click carried out earlier is still set and would hide the result.
    hero.goal.reset();
    frame(late);
    EXPECT_FALSE(queue.click);
    EXPECT_FALSE(hero.goal) << "a click older than 2 s is dropped";
}

TEST_F(Click, DeadOrPushedHeroDropsClicks) {
    hero.push = 0.3f;
    frame(press_at({14, 10}));
    EXPECT_FALSE(hero.goal) << "a push holds the hero";
    // The push is ended before the hero dies, so each half of the test has a single cause.
    hero.push = 0;
    hero.dead = true;
    frame(press_at({14, 10}));
    EXPECT_FALSE(hero.goal);
}

TEST_F(Click, IceWithoutWingsIsRefused) {
    map.number = 82;
    hero.tile = {100, 80};
    frame(press_at({110, 100}));
    EXPECT_TRUE(press.wings_refused);
    // The refusal raises a flag and does not swallow the press: the hero still gets a goal. The
    // chat line is made elsewhere, from the flag.
    EXPECT_TRUE(hero.goal);
}

// An actor without look, kind or fighter counts as someone to talk to. The press stores its id and
// locks the button, so moving the pointer away while holding does not become a drag.
TEST_F(Click, NpcPressLocksTheDrag) {
    actors::Actor npc;
    npc.id = 33;
    ClickInput in = press_at({14, 10});
    in.actor_rec = &npc;
    frame(in);
    EXPECT_EQ(hero.talk, 33);
    EXPECT_TRUE(press.lock);
    frame(hold_at({16, 10}));
    EXPECT_FALSE(hero.goal) << "dragging off the NPC does not walk";
    hero.talk.reset();
    // The input still names the NPC, so the open shop alone turns the press from talking into
    // walking.
    in.shop_open = true;
    frame(up());
    frame(in);
    EXPECT_FALSE(hero.talk);
    EXPECT_EQ(hero.goal, (Tile{14, 10})) << "with a shop open the hero walks instead";
}

// Rule of a press on an actor: from a safe tile a player or a summon is no target, even with
// Control held; a plain monster and the golden creatures are.
TEST_F(Click, FromASafeTileOnlyMonstersAreTargets) {
    // The first three flags build the actor: look makes it a player, fighter a creature that
    // fights, owned gives it an owner as a summon has. Kind 700 is a target from a safe tile
    // despite its owner.
    struct Row {
        const char* name;
        bool look, fighter, owned;
        std::optional<std::uint16_t> kind;
        bool hero_safe, attacks;
    };
    const Row rows[] = {
        {"a plain monster in town", false, true, false, 1, true, true},
        {"a player in town, ctrl held", true, false, false, std::nullopt, true, false},
        {"a summon in town, ctrl held", false, true, true, 1, true, false},
        {"a golden creature in town", false, true, true, 700, true, true},
        {"a player outside, ctrl held", true, false, false, std::nullopt, false, true},
        {"a summon outside, ctrl held", false, true, true, 1, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        actors::Actor a;
        a.id = 40;
        a.name = "Rosk";
        if (r.look) a.look = net::WornSet{};
        a.fighter = r.fighter;
        if (r.owned) a.owner = "Mira";
        a.kind = r.kind;
        a.tile = {16, 10};
        // Marks the tile the hero stands on, index 10 + 256 * 10 = 2570. The target's tile (16,10)
        // stays unmarked, so the rule is checked on the hero's side.
        map.terrain.attr[10 + 256 * 10] = r.hero_safe ? 1 : 0;
        hero.attack.reset();
        hero.goal.reset();
        // Releases the button between rows, so that each row starts with a press of its own.
        frame(up());
        ClickInput in = press_at({14, 10});
        in.actor_rec = &a;
        in.ctrl = true;
        frame(in);
        EXPECT_EQ(hero.attack.has_value(), r.attacks);
        // Attack and walk exclude each other: a press that finds no target falls through to the
        // ground at (14,10).
        EXPECT_EQ(hero.goal.has_value(), !r.attacks) << "a press that attacks nobody walks";
    }
}

// The line of an attack on a player says why he may be attacked, the first reason that holds.
TEST_F(Click, AttackOnAPlayerSaysWhy) {
    struct Row {
        const char* reason;
        std::uint16_t map;
        bool duel, ctrl;
    };
    // Ctrl is held in each row, and the first row has a duel as well. The expected text therefore
    // fixes the order: the map 18 rule, then the duel, then the Arena, and Ctrl last.
    const Row rows[] = {
        {", in Zeruz Ozedar", 18, true, true},
        {", the duel's opponent", 0, true, true},
        {", in the free Arena", 6, false, true},
        {" with ctrl held", 0, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reason);
        actors::Actor a;
        a.id = 40;
        a.name = "Rosk";
        a.look = net::WornSet{};
        a.tile = {16, 10};
        combat::PkStates pk;
        pk.levels[40] = 6;
        // The duel is matched to the actor by its id, 40.
        if (r.duel) pk.duel_id = 40, pk.duel_name = "Rosk";
        map.number = r.map;
        hero.attack.reset();
        frame(up());
        ClickInput in = press_at({14, 10});
        in.actor_rec = &a;
        in.ctrl = r.ctrl;
        in.pk = &pk;
        support::LogCapture log;
        frame(in);
        EXPECT_EQ(hero.attack, std::optional<std::uint16_t>(40));
        EXPECT_EQ(log.count(ATTACK_PLAYER, 40, "Rosk", r.reason), 1);
    }
}

// While the touch controls own the pointer a drop under it is no target; a drag onto a drop's
// name does not make the ground under it a walk goal.
TEST_F(Click, ADropIsNoTargetOfAClaimedPointerNorADragGoal) {
    // With the pointer claimed, the drop is passed over and the press goes to the ground beneath,
    // although both lie on the same tile.
    press.claimed = true;
    ClickInput in = press_at({14, 10});
    in.drop = std::pair{std::uint16_t(9), Tile{14, 10}};
    frame(in);
    EXPECT_FALSE(hero.pick);
    EXPECT_EQ(hero.goal, (Tile{14, 10}));
    press.claimed = false;
    // This press began on the ground, so dragging is allowed. A drop under the pointer just pauses
    // it, and the goal stays until the pointer is off the name.
    ClickInput dragged = hold_at({16, 12});
    dragged.drop = std::pair{std::uint16_t(9), Tile{16, 12}};
    frame(dragged);
    EXPECT_EQ(hero.goal, (Tile{14, 10})) << "the walk keeps its goal under the drop's name";
    frame(hold_at({16, 12}));
    EXPECT_EQ(hero.goal, (Tile{16, 12})) << "off the name the drag walks again";
}

TEST(Picking, ActorUnderTheRay) {
    actors::Actor near_one, far_one, dead, trap;
    near_one.id = 5;
    far_one.id = 2;
    dead.id = 3;
    dead.dead = true;
    trap.id = 4;
    trap.kind = 105;
    // The number in front is the entity, which is what actor_under() returns, not the actor's id:
    // the near actor is entity 2 with id 5. The dead actor at 100 and the kind 105 one at 150 are
    // closer but passed over.
    const Pickable all[] = {{1, &far_one, {0, 500, 0}}, {2, &near_one, {0, 200, 0}}, {3, &dead, {0, 100, 0}},
                            {4, &trap, {0, 150, 0}}};
    const Ray along_y{{0, 0, 50}, {0, 1, 0}};
    EXPECT_EQ(actor_under(along_y, all), 2u) << "the nearest live actor";
    const Ray beside{{100, 0, 50}, {0, 1, 0}};
    EXPECT_EQ(actor_under(beside, all), std::nullopt);
    // At 45 beside the actor's middle the ray still hits, within the box's reach of 50; at 100 it
    // misses.
    const Ray edge{{45, 0, 50}, {0, 1, 0}};
    EXPECT_EQ(actor_under(edge, all), 2u) << "a monster's box reaches 50 on the high side";
}

TEST(Picking, GroundUnderTheRay) {
    // The direction has length 1. Falling 1000 at 0.8 a unit takes 1250 units, in which y grows by
    // 0.6 * 1250 = 750, and that lies in tile 7.
    const Ray down{{0, 0, 1000}, {0, 0.6f, -0.8f}};
    const auto g = ground_under(down, [](float, float) { return 0.0f; });
    ASSERT_TRUE(g);
    EXPECT_LE(g->z, 0.0f);
    // The point found may lie a little under the ground, less than 20 here. At such a slant y
    // moves by under 15, which keeps it in the same tile.
    EXPECT_GT(g->z, -20.0f);
    EXPECT_EQ(ground_tile(*g), (Tile{0, 7}));
    // A ray pointing up does not meet the ground, and the answer is empty.
    EXPECT_FALSE(ground_under({{0, 0, 1000}, {0, 0, 1}}, [](float, float) { return 0.0f; }));
}

}  // namespace
