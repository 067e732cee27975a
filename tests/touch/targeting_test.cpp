// Touch targeting over a flat screen: the orbit camera replaced by an orthographic one that
// shows world (x, 400 - y) at screen (x, y), the actors' up axis the screen's up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "logged.hpp"
#include "support/sandbox/log_capture.hpp"
#include "touch/targeting.hpp"

namespace {

using namespace touch;
using namespace logged::touch;
using engine::input::TouchPhase;

// The projection spans exactly these sizes, so one world unit is one pixel and the distances below
// can be read as pixels.
constexpr float W = 800, H = 400;

// Takes a screen point, y down, to the world, y up: (400, 300) becomes (400, 100, 0).
glm::vec3 world(glm::vec2 screen) { return {screen.x, H - screen.y, 0}; }

// Within a thousandth of a pixel (the projection rounds).
bool at(std::optional<glm::vec2> got, glm::vec2 want) {
    // An empty result counts as a mismatch, so a missing point fails the check instead of being
    // read.
    return got && std::abs(got->x - want.x) < 1e-3f && std::abs(got->y - want.y) < 1e-3f;
}

// The position is where the feet appear on the screen; the body point the tests expect is 60 px
// above it.
Seen monster(std::uint16_t id, glm::vec2 at, std::uint16_t kind = 3) {
    Seen s;
    s.id = id, s.attackable = true, s.kind = kind, s.feet = world(at);
    return s;
}
Seen player(std::uint16_t id, glm::vec2 at) {
    Seen s;
    s.id = id, s.player = true, s.feet = world(at);
    return s;
}

// The hero's feet are at (400, 300), the point from which the flick and nearest-foe distances
// below are worked out.
struct Rig {
    std::vector<Seen> actors;
    Scene scene() const {
        Scene s;
        s.actors = actors;
        s.sight = Sight{glm::ortho(0.0f, W, 0.0f, H, -1000.0f, 1000.0f), glm::mat4{1}, {W, H}, W, H};
        s.hero = world({400, 300});
        return s;
    }
};

// target_candidate says whom the pads may choose by themselves, finger_candidate whom a direct
// touch may pick. With ctrl 0 the pads choose monsters, with 1 players; a touch accepts players on
// either side, but monsters only with 0.
TEST(Targeting, Candidates) {
    Seen npc;
    npc.id = 7, npc.kind = 240;  // does not fight
    Seen dead = monster(8, {0, 0});
    dead.dead = true;
    Seen summon = monster(9, {0, 0});
    summon.owned = true;
    // Differs from the summon in its kind, not in being owned: kind 700 may be chosen by the pads,
    // kind 3 with an owner only by a finger.
    Seen creature = monster(10, {0, 0}, 700);
    creature.owned = true;
    Seen hero = player(512, {0, 0});
    struct Case {
        const char* what;
        Seen a;
        std::uint8_t ctrl;
        // The opponent's id, empty outside a duel. It makes player 5 a target even with ctrl 0 and
        // rules out player 2 even with ctrl 1, while monsters stay targets.
        std::optional<std::uint16_t> duel;
        bool crown;
        bool target, finger;
    };
    const Case cases[] = {
        {"monster", monster(1, {0, 0}), 0, {}, false, true, true},
        {"monster, players' side", monster(1, {0, 0}), 1, {}, false, false, false},
        {"player", player(2, {0, 0}), 0, {}, false, false, true},
        {"player, players' side", player(2, {0, 0}), 1, {}, false, true, true},
        {"another player in a duel", player(2, {0, 0}), 1, 5, false, false, true},
        {"the duel's opponent", player(5, {0, 0}), 0, 5, false, true, true},
        {"monster in a duel", monster(1, {0, 0}), 0, 5, false, true, true},
        {"npc", npc, 0, {}, false, false, false},
        {"dead", dead, 0, {}, false, false, false},
        {"someone's summon", summon, 0, {}, false, false, true},
        {"an owned creature", creature, 0, {}, false, true, true},
        {"the hero", hero, 1, {}, false, true, false},
        {"a trap", monster(1, {0, 0}, 104), 0, {}, false, true, false},
        {"kind 204", monster(1, {0, 0}, 204), 0, {}, false, true, false},
        {"closed crown", monster(1, {0, 0}, 216), 0, {}, false, true, false},
        {"open crown", monster(1, {0, 0}, 216), 0, {}, true, true, true},
    };
    // The scene gets no camera and no hero position, so both answers must come from the actor, the
    // side, the duel and the crown.
    for (const Case& c : cases) {
        Scene s;
        s.restrict_to = c.duel;
        s.crown_open = c.crown;
        EXPECT_EQ(target_candidate(c.a, s, c.ctrl), c.target) << c.what;
        EXPECT_EQ(finger_candidate(c.a, s, c.ctrl), c.finger) << c.what;
    }
}

// The distance is taken to the whole height of the body, from the feet up to a head 150 px higher,
// and not to a single point.
TEST(Targeting, AFingerPicksWithin36PxOfTheDrawnBody) {
    Rig r;
    r.actors = {monster(1, {200, 300}), player(2, {600, 300})};
    const Scene s = r.scene();
    struct Case {
        glm::vec2 p;
        std::optional<std::uint16_t> id;
    };
    const Case cases[] = {
        {{230, 250}, 1},  // 30 px beside the body
        {{240, 250}, {}}, // 40 px
        {{200, 120}, 1},  // 30 px over the head (feet 300, head 150)
        {{600, 200}, 2},
        {{400, 250}, {}},
    };
    for (const Case& c : cases) {
        const auto got = under_finger(s, 0, c.p);
        EXPECT_EQ(got ? std::optional(got->id) : std::nullopt, c.id) << c.p.x << "," << c.p.y;
    }
    const auto m = under_finger(s, 0, {200, 280});
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->player);
    EXPECT_TRUE(at(m->body, {200, 240})) << "the press lands on the body point, 60 up";
    // The body would now reach from 350 to 500 and cover the finger at 380, so it is the place off
    // the screen that refuses it, not the distance.
    r.actors[0].feet = world({200, 500});  // feet below the game screen
    EXPECT_FALSE(under_finger(r.scene(), 0, {200, 380}));
}

TEST(Targeting, TheFlickWeighsTheAngle) {
    // Hero at (400, 300). Scores: |v| x (1 + 4 (1 - cos)).
    struct Case {
        const char* what;
        std::vector<Seen> actors;
        glm::vec2 drag;
        std::optional<std::uint16_t> want;
    };
    // The cone's limit lies between the two angle cases, 59 and 61 degrees. In the weighing case
    // monster 1 is 116.6 px away with a cosine of 0.857, which scores 116.6 x 1.57 = 183; monster
    // 2 is straight ahead at 160 and wins.
    const Case cases[] = {
        {"along the drag", {monster(1, {500, 300})}, {11, 0}, 1},
        {"59 degrees off", {monster(1, {452, 213})}, {1, 0}, 1},
        {"61 degrees off", {monster(1, {448, 213})}, {1, 0}, {}},
        {"the nearer on the line", {monster(1, {460, 300}), monster(2, {560, 300})}, {1, 0}, 1},
        {"the farther, much closer to the line",
         {monster(1, {500, 240}), monster(2, {560, 300})}, {1, 0}, 2},  // 183 against 160
        {"a trap is never flicked", {monster(1, {500, 300}, 105)}, {1, 0}, {}},
        {"no drag", {monster(1, {500, 300})}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        Rig r;
        r.actors = c.actors;
        EXPECT_EQ(flick_search(r.scene(), 0, c.drag), c.want) << c.what;
    }
    Rig r;
    r.actors = {monster(1, {500, 300})};
    Scene s = r.scene();
    s.hero = world({400, 500});  // the hero off the screen
    EXPECT_EQ(flick_search(s, 0, {1, 0}), std::nullopt);
}

TEST(Targeting, TheTargetPadTapsFlipTheSideFlicksLockAndLetGo) {
    support::LogCapture log;
    Rig r;
    r.actors = {monster(1, {500, 300})};
    const Scene s = r.scene();
    Fingers f;
    // Plays one whole touch of the pad: down at (700, 200), a move if the end differs, then the
    // lift. However it ends, the lift must clear both the finger and the flick, or the next touch
    // would start from old state.
    auto press = [&](glm::vec2 to, TouchPhase lift = TouchPhase::Ended) {
        f.target_finger = 9;
        f.target_start = f.target_at = {700, 200};
        if (to != glm::vec2(700, 200)) target_pad(f, s, TouchPhase::Moved, to);
        target_pad(f, s, lift, to);
        EXPECT_FALSE(f.target_finger);
        EXPECT_FALSE(f.flick);
    };
    press({709, 200});  // 9 px: a tap
    EXPECT_EQ(f.ctrl, 1);
    EXPECT_TRUE(log.has(TAKES, "players (Ctrl held)"));
    ASSERT_EQ(f.key_queue.size(), 1u);
    EXPECT_EQ(f.key_queue.back(), std::pair(KeyCode::ControlLeft, ButtonState::Pressed));
    press({700, 200});
    EXPECT_EQ(f.ctrl, 0);
    EXPECT_TRUE(log.has(TAKES, "monsters"));
    EXPECT_EQ(f.key_queue.back(), std::pair(KeyCode::ControlLeft, ButtonState::Released));

    // Emptied so that the check after the flick sees only what the flick itself queued.
    f.key_queue.clear();
    press({711, 200});  // 11 px toward the monster
    EXPECT_TRUE(log.has(FLICKED, "Some(1)"));
    EXPECT_TRUE(log.has(LOCKED, "monster", 1));
    // A tag of 0 means no lock; the second value is the locked actor's id.
    EXPECT_EQ(f.lock, (Tagged{1, 1}));
    EXPECT_TRUE(f.key_queue.empty()) << "a flick leaves the side as it is";
    EXPECT_EQ(attack_target(s, f), 1);

    // The monster is at a right angle to this drag, so a normal lift would find nobody and drop
    // the lock, as the next flick does.
    press({700, 220}, TouchPhase::Canceled);
    EXPECT_EQ(f.lock, (Tagged{1, 1})) << "a cancelled lift does nothing";
    press({700, 180});  // a flick upward, over nothing
    EXPECT_TRUE(log.has(LOCK_LET_GO));
    EXPECT_EQ(f.lock.tag, 0);

    press({720, 200});
    ASSERT_EQ(f.lock, (Tagged{1, 1}));
    // With a lock on, the tap is spent on releasing it; a second tap would be needed to flip the
    // side.
    press({705, 200});  // a tap with a lock on lets it go, the side stays
    EXPECT_EQ(f.lock.tag, 0);
    EXPECT_EQ(f.ctrl, 0);
}

// Leaving the screen sideways is enough: x = 900 is past the width of 800 while the height stays
// in range.
TEST(Targeting, ALockIsLetGoWhenItsActorLeavesTheScreen) {
    support::LogCapture log;
    Rig r;
    r.actors = {monster(1, {500, 300})};
    Fingers f;
    f.lock = {1, 1};
    check_lock(f, r.scene());
    EXPECT_EQ(f.lock.tag, 1);
    r.actors[0].feet = world({900, 300});
    check_lock(f, r.scene());
    EXPECT_EQ(f.lock.tag, 0);
    EXPECT_TRUE(log.has(LOCK_GONE, 1));
    // The check before cleared the lock, so it is set again for the case without a camera.
    f.lock = {1, 1};
    Scene blind = r.scene();
    blind.sight.reset();
    r.actors[0].feet = world({500, 300});
    check_lock(f, blind);
    EXPECT_EQ(f.lock.tag, 0) << "without a camera nothing is on the screen";
}

// The order is lock, duel opponent, then the nearest living actor of the chosen side. Monster 3 is
// nearest at 10 px but dead, so monster 1 at 50 px wins over player 5 at 300.
TEST(Targeting, AttackTargets) {
    Rig r;
    r.actors = {monster(1, {450, 300}), player(5, {700, 300}), monster(3, {410, 300})};
    r.actors[2].dead = true;
    Fingers f;
    Scene s = r.scene();
    EXPECT_EQ(attack_target(s, f), 1) << "the nearest living monster";
    s.restrict_to = 5;
    EXPECT_EQ(attack_target(s, f), 5) << "the duel's opponent before a nearer monster";
    f.lock = {1, 1};
    EXPECT_EQ(attack_target(s, f), 1) << "the lock first";
    // Lock and duel are both removed so that ctrl alone decides.
    f.lock = {};
    f.ctrl = 1;
    s.restrict_to.reset();
    EXPECT_EQ(attack_target(s, f), 5) << "the players' side";
    // Without the hero's position there is nothing to measure the nearest from.
    s.hero.reset();
    f.ctrl = 0;
    EXPECT_EQ(attack_target(s, f), std::nullopt);
}

TEST(Targeting, AnAttackGoesOnWhenItsFoeDies) {
    support::LogCapture log;
    Rig r;
    r.actors = {monster(1, {450, 300}), monster(2, {550, 300})};
    Fingers f;
    attack(f, 4, false, 1);
    // Cleared so that the later comparison holds only what follow_attack queues.
    f.mouse_queue.clear();
    EXPECT_TRUE(at(follow_attack(f, r.scene(), true), {450, 240})) << "the cursor on the foe's body";
    r.actors[0].dead = true;
    EXPECT_TRUE(at(follow_attack(f, r.scene(), true), {550, 240}));
    EXPECT_TRUE(log.has(GOES_ON, 2));
    EXPECT_EQ(f.attack_target, (Tagged{1, 2}));
    // The release comes before the press, so the button ends up held on the new foe. In the other
    // order the attack would end released.
    const std::deque<std::pair<MouseButton, ButtonState>> repress{{MouseButton::Left, ButtonState::Released},
                                                                  {MouseButton::Left, ButtonState::Pressed}};
    EXPECT_EQ(f.mouse_queue, repress);
    r.actors[1].dead = true;
    f.mouse_queue.clear();
    EXPECT_EQ(follow_attack(f, r.scene(), true), std::nullopt) << "nobody left: the cursor stays";
    EXPECT_TRUE(f.mouse_queue.empty());
}

// The limit itself is already too late: an age of 7.9 keeps the cursor on the body point, an age
// of 8 ends the selection.
TEST(Targeting, ASelectedPlayerKeepsTheCursorForEightSeconds) {
    Rig r;
    r.actors = {player(5, {600, 300})};
    Fingers f;
    f.select = true, f.select_actor = 5, f.select_age = 7.9f;
    EXPECT_TRUE(at(keep_selected(f, r.scene()), {600, 240}));
    // A main finger only suspends the hold: no point is returned, but select stays set and can go
    // on after the finger lifts.
    f.main = 3;
    EXPECT_EQ(keep_selected(f, r.scene()), std::nullopt) << "a finger down keeps the cursor";
    EXPECT_TRUE(f.select);
    f.main.reset();
    f.select_age = 8;
    EXPECT_EQ(keep_selected(f, r.scene()), std::nullopt);
    EXPECT_FALSE(f.select);
    // The age goes back to 0 so that expiry cannot be what ends the selection here.
    f.select = true, f.select_age = 0;
    r.actors[0].feet = world({600, 520});  // its body point 460 down, under the game screen
    EXPECT_EQ(keep_selected(f, r.scene()), std::nullopt);
    EXPECT_FALSE(f.select) << "off the screen: let go at once";
}

}  // namespace
