// Facing, gestures, operable places and gates; dressing rules; the head look; the wings refusal
// line.
#include <gtest/gtest.h>

#include <numbers>

#include "assets/animated.hpp"
#include "vocab/chat/log.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/outfit.hpp"
#include "player/actions.hpp"
#include "player/focus.hpp"
#include "player/internal.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/actors/head_turn.hpp"
#include "actors/main_hand.hpp"
#include "vocab/effects/effects.hpp"
#include "assets/animated.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/stance.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"
#include "player/systems.hpp"
#include "player/wear.hpp"

namespace {

using namespace player;
using Bytes = std::vector<std::uint8_t>;

// Turns about the z axis, which points up in this world. Positive degrees run counter-clockwise
// seen from above.
glm::quat yaw_deg(float d) { return glm::angleAxis(d * std::numbers::pi_v<float> / 180.0f, glm::vec3(0, 0, 1)); }

// The circle is cut into eight sectors of 45 degrees, numbered from 1 and centred on their
// directions. The border is at 22.5: 22 still gives 1, 23 gives 2. Angles wrap, so 350 falls in
// sector 1 and -90 equals 270, sector 7.
TEST(Facing, RotationToTheServersDirection) {
    const struct {
        float yaw;
        std::uint8_t dir;
    } rows[] = {{0, 1}, {90, 3}, {180, 5}, {270, 7}, {350, 1}, {-90, 7}, {22, 1}, {23, 2}};
    for (const auto& r : rows) EXPECT_EQ(facing(yaw_deg(r.yaw)), r.dir) << r.yaw;
    EXPECT_EQ(facing(glm::quat(1, 0, 0, 0)), 1);
    // Yaw 0 is not the +x direction: facing_way(1, 0) lands in sector 3, the same as a yaw of 90
    // degrees.
    EXPECT_EQ(facing(player::internal::facing_way(1, 0)), 3) << "walking toward +x";
}

// A connection without a socket. What the player code sends stays in a queue, where a test can
// compare it byte by byte.
struct Line {
    Line() : loose(net::Net::loose()) { loose.in_world->store(true); }
    // Empties the queue in sending order. Each call therefore returns what was sent since the call
    // before, and tests rely on that to check one action at a time.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = loose.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    net::Net::Loose loose;
};

// Fills in just the pose and the tile; the other fields keep their defaults.
world::Operate place(worlds::Pose pose, std::int32_t x, std::int32_t y) {
    world::Operate o;
    o.pose = pose;
    o.cell = {x, y};
    return o;
}

// The same hero, mount and bench are tried twice with hero.safe as the sole difference, so the
// refusal is tied to riding outside a safe place. A refusal sends nothing.
TEST(Operate, BenchWhileMountedOutsideTownIsRefused) {
    Line line;
    Player hero;
    hero.look[PET] = net::Worn{37, 13};
    hero.safe = false;
    glm::quat rot{1, 0, 0, 0};
    glm::vec3 pos{0};
    // The target point (550, 650) is the middle of tile (5, 6) at 100 units a tile: 5 * 100 + 50
    // and 6 * 100 + 50.
    EXPECT_FALSE(operate(line.loose.net.get(), hero, rot, pos, nullptr, place(worlds::Pose::Sit, 5, 6), {550, 650, 0}, false));
    EXPECT_TRUE(line.sent().empty());
    hero.safe = true;
    EXPECT_TRUE(operate(line.loose.net.get(), hero, rot, pos, nullptr, place(worlds::Pose::Sit, 5, 6), {550, 650, 0}, false));
    // Two packets in this order: first the place with its tile 5, 6, then the gesture 128. The
    // hero's tile, pose and position are set locally as well, without waiting for an answer.
    EXPECT_EQ(line.sent(), (std::vector<Bytes>{{0xC1, 0x06, 0xD4, 5, 6, 0x10}, {0xC1, 0x05, 0x18, 1, 128}}));
    EXPECT_EQ(hero.tile, (Tile{5, 6}));
    EXPECT_EQ(hero.pose, 233u);
    EXPECT_EQ(pos, glm::vec3(550, 650, 0));
    // The hero now holds pose 233, and another place on the same tile is answered with false.
    EXPECT_FALSE(operate(line.loose.net.get(), hero, rot, pos, nullptr, place(worlds::Pose::Throne, 5, 6), {}, false));
}

// Healing shares operate() with benches and thrones but sends the gesture alone. The kneeling pose
// depends on the class: 238 for class 3, 237 for class 2.
TEST(Operate, HealingSpotKneelsWithoutAPlacePacket) {
    Line line;
    Player hero;
    hero.class_ = 3;
    glm::quat rot{1, 0, 0, 0};
    glm::vec3 pos{7, 8, 9};
    EXPECT_TRUE(operate(line.loose.net.get(), hero, rot, pos, nullptr, place(worlds::Pose::Heal, 5, 6), {}, false));
    EXPECT_EQ(line.sent(), (std::vector<Bytes>{{0xC1, 0x05, 0x18, 1, 130}}));
    EXPECT_EQ(hero.pose, 238u);
    EXPECT_EQ(pos, glm::vec3(7, 8, 9)) << "a healing spot does not move the hero";
    hero.class_ = 2;
    // Kneeling is judged by the pose, so the one left from the healing spot is cleared first.
    // Without this the first of the two calls below would count as a repeat.
    hero.pose.reset();
    kneel(line.loose.net.get(), hero, rot, nullptr);
    kneel(line.loose.net.get(), hero, rot, nullptr);
    EXPECT_EQ(line.sent().size(), 1u) << "a second kneel while kneeling sends nothing";
    EXPECT_EQ(hero.pose, 237u);
}

// With a null connection gesture() still drives the animation, so speeds can be checked without
// packets. Kneeling (237) and sitting (233) loop at 5 and 10, while action 205 runs at 7 and ends
// by itself.
TEST(Operate, GestureActionSpeeds) {
    assets::Animated a;
    gesture(nullptr, &a, 0, 237, 130);
    EXPECT_EQ(a.speed, 5.0f);
    EXPECT_TRUE(a.looping);
    gesture(nullptr, &a, 0, 233, 128);
    EXPECT_EQ(a.speed, 10.0f);
    gesture(nullptr, &a, 0, 205, 1);
    EXPECT_EQ(a.speed, 7.0f);
    EXPECT_FALSE(a.looping);
    // The action being replaced is kept in previous, here the sitting 233 that came before 205.
    EXPECT_EQ(a.previous->action, 233u);
}

// The picture depends on more than the pose: with a second argument of 4, Lean shows the sitting
// cursor. Heal borrows the leaning one and Throne the sitting one.
TEST(Operate, CursorPictures) {
    EXPECT_EQ(operate_cursor(worlds::Pose::Lean, 0), "CursorLeanAgainst.ozt");
    EXPECT_EQ(operate_cursor(worlds::Pose::Lean, 4), "CursorSitDown.ozt");
    EXPECT_EQ(operate_cursor(worlds::Pose::Heal, 4), "CursorLeanAgainst.ozt");
    EXPECT_EQ(operate_cursor(worlds::Pose::Throne, 0), "CursorSitDown.ozt");
}

// gate_call() answers with a gate to enter or a line to show. For a gate of level 50, level 33 is
// enough for class 5 and too low for class 2, which gets a line in place of the gate.
TEST(Gates, LevelRule) {
    EXPECT_EQ(gate_call({7, 50}, 5, 33, std::nullopt).enter, 7) << "a Dark Lord needs two thirds: 32";
    const auto low = gate_call({7, 50}, 2, 33, std::nullopt);
    EXPECT_FALSE(low.enter);
    EXPECT_TRUE(low.line);
    // Level 60 would pass the gate's 50, so the returned text can come just from the refusal
    // handed in, which is looked at ahead of the level.
    EXPECT_EQ(gate_call({7, 50}, 2, 60, std::string("no")).line, "no") << "a refusal wins";
}

// An entry reads slot:group,index with an optional level, and semicolons part the entries:
// "3:8,5,7" puts group 8, index 5, level 7 in slot 3.
TEST(Wear, DevOverride) {
    net::WornSet look{};
    // The wings slot starts filled, so that emptying it can be seen.
    look[WINGS] = net::Worn{1, 12};
    dev_wear(look, "0:0,16;3:8,5,7;9:0,1;7:1,1");
    ASSERT_TRUE(look[0]);
    EXPECT_EQ(look[0]->group, 0);
    EXPECT_EQ(look[0]->index, 16);
    ASSERT_TRUE(look[3]);
    EXPECT_EQ(look[3]->group, 8);
    EXPECT_EQ(look[3]->index, 5);
    EXPECT_EQ(look[3]->level, 7);
    EXPECT_FALSE(look[WINGS]) << "slot 7 always empties the wings";
    // Works on the look left by the first call. Numbers may carry a plus sign, and a missing level
    // becomes 0 instead of keeping the 7 that slot 3 had.
    dev_wear(look, "0:x,1;3:+8,+5");
    EXPECT_FALSE(look[0]) << "a malformed value empties the slot";
    EXPECT_EQ(look[3]->level, 0);
}

// The mount rule looks at both the item and the map: index 2 is refused on map 10 and allowed on
// map 0, index 3 is allowed on map 10 and refused on map 53 along with index 2.
TEST(Wear, MapRulesRingsAndSlinging) {
    net::WornSet horn{};
    horn[PET] = net::Worn{2, 13};
    EXPECT_TRUE(mount_refused(horn, 10));
    EXPECT_FALSE(mount_refused(horn, 0));
    horn[PET]->index = 3;
    EXPECT_FALSE(mount_refused(horn, 10));
    EXPECT_TRUE(mount_refused(horn, 53));

    std::map<std::uint8_t, items::Item> items;
    items[10] = items::Item{.group = 13, .number = 10, .level = 6};
    EXPECT_FALSE(ring_monster(items)) << "a ring of level 6 does not transform";
    // The level 6 ring stays in slot 10, so this also shows that a ring without effect does not
    // hide a working one in the next slot.
    items[11] = items::Item{.group = 13, .number = 10, .level = 2};
    EXPECT_EQ(ring_monster(items), 14);
    // Indexed by ring level, 0 to 5. Level 2 gives 14, the same answer as just above.
    const std::uint16_t by_level[] = {2, 7, 14, 8, 9, 41};
    for (std::uint8_t level = 0; level < 6; ++level) {
        items[11].level = level;
        EXPECT_EQ(ring_monster(items), by_level[level]) << "level " << int(level);
    }

    EXPECT_TRUE(weapons_on_back(0, 1, true));
    EXPECT_FALSE(weapons_on_back(0, 1, false));
    // Map 11 wins over the flag that puts the weapons on the back on map 0, whereas the swimming
    // and action 200 cases below sling them with that flag false.
    EXPECT_FALSE(weapons_on_back(11, 1, true)) << "never in the arenas";
    EXPECT_TRUE(weapons_on_back(7, 24, false)) << "swimming";
    EXPECT_TRUE(weapons_on_back(0, 200, false));

    // A second argument of 2 arms both hands with index 16, and 1 leaves the left hand empty. The
    // mount is taken away.
    const auto z = zeruz_look(horn, 2);
    EXPECT_EQ(z[RIGHT]->index, 16);
    EXPECT_EQ(z[LEFT]->index, 16);
    EXPECT_FALSE(z[PET]);
    EXPECT_FALSE(zeruz_look(horn, 1)[LEFT]);
}

// stow_step() gets the ticks passed, the action and its frame. A pending hide waits for frame 5 of
// action 65, then counts down in ticks, not in calls or seconds.
TEST(Wear, HiddenMainHandDuringSkillFortyOne) {
    actors::WeaponHide h;
    h.pending = true;
    EXPECT_FALSE(actors::stow_step(h, 1, 65, 2.0f)) << "before frame 5 nothing changes";
    EXPECT_TRUE(actors::stow_step(h, 1, 65, 5.0f));
    EXPECT_TRUE(h.hidden);
    // The step that hides the weapon already uses one of its 15 ticks, which leaves 14.
    EXPECT_EQ(h.put_away, 14u);
    // Thirteen ticks bring 14 down to 1 and the weapon is still hidden; the next one reaches 0 and
    // shows it.
    for (int i = 0; i < 13; ++i) actors::stow_step(h, 1, 1, 0);
    EXPECT_TRUE(h.hidden);
    actors::stow_step(h, 1, 1, 0);
    EXPECT_FALSE(h.hidden);
    EXPECT_TRUE(actors::stow_step(h, 1, 66, 3.0f)) << "action 66 hides it for its first frames";
}

// The target is an offset from the hero, and the result is a turn and a tilt in degrees. A height
// of 180 is level with the eyes, so a target straight ahead at that height gives (0, 0).
TEST(HeadLook, TargetAndEase) {
    const glm::quat faces_x = player::internal::facing_way(1, 0);
    EXPECT_EQ(head_target({100, 0, 180}, faces_x, false), glm::vec2(0, 0));
    // The target is 90 degrees to the side, yet the head turns by 60.
    EXPECT_NEAR(head_target({0, 100, 180}, faces_x, false).x, -60, 1e-3f) << "counter-clockwise: -60";
    EXPECT_NEAR(head_target({0, -100, 180}, faces_x, false).x, 60, 1e-3f);
    // Negative tilt looks up. Both tilts fit one degree for 20 units of height: (180 - 480) / 20 =
    // -15 and (180 - 0) / 20 = 9.
    EXPECT_NEAR(head_target({100, 0, 480}, faces_x, false).y, -15, 1e-3f);
    EXPECT_NEAR(head_target({100, 0, 0}, faces_x, false).y, 9, 1e-3f);
    EXPECT_EQ(head_target({0, 100, 0}, faces_x, true), glm::vec2(0, 0)) << "an attack target looks straight ahead";
    const glm::vec2 e = ease_head({10, 10}, {0, 0}, 0.04f);
    // A step of 0.04 s closes a fifth of the gap, from 10 to 8, so the head glides to its target
    // instead of snapping.
    EXPECT_NEAR(e.x, 8.0f, 1e-3f);
}

TEST(WingsRefusal, OneLineEveryFiveSeconds) {
    engine::app::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    // Fixed 200 ms frames make 40 updates last 8 s, whatever the speed of the machine.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(200)));
    app.init_resource<Press>();
    app.insert_resource(chat::ChatLog{});
    app.add_systems(engine::app::Update, engine::ecs::systems(wings_zones::refusals));
    for (int i = 0; i < 40; ++i) {
        // Stands in for the click code, which raises this flag when a press leads onto the ice. It
        // is raised again each frame because refusals() clears it, also on frames in which it says
        // nothing.
        app.world().resource<Press>().wings_refused = true;
        app.update();
        EXPECT_FALSE(app.world().resource<Press>().wings_refused) << "the flag is taken every frame";
    }
    const auto& chat = app.world().resource<chat::ChatLog>();
    std::size_t lines = 0;
    for (const auto& l : chat.strip) lines += l.text == "You need wings to cross the ice.";
    // One line at the first refusal and one about 5 s later; a third would need some 10 s.
    EXPECT_EQ(lines, 2u) << "eight seconds of clicks into the ice";
}

}  // namespace

namespace {

// The weapon stays away 15 ticks of the effect clock, however long the frames are.
TEST(HideWeapon, SkillFortyOneHidesTheMainHandMeshes) {
    engine::app::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(10)));
    app.add_message<online::NetEvent>();
    // Nothing in this app advances the clock, so each update sees the same single tick. Frames of
    // 10 ms then show that the countdown follows ticks and not frame time.
    app.insert_resource(effects::Clock{.ticks = 1});  // one tick a frame, four times the frames' pace
    app.add_systems(engine::app::Update, engine::ecs::systems(player::hide_weapon));
    const assets::MeshHandle sword{7, 1}, armour{8, 1};
    const auto hand = app.world().spawn(engine::render::Mesh3d{sword}, engine::render::Visibility::Inherited);
    const auto body = app.world().spawn(engine::render::Mesh3d{armour}, engine::render::Visibility::Inherited);
    assets::Animated a;
    // The sword's part hangs on the right hand's bone, the armour's on the default one. That
    // difference decides which mesh is hidden.
    a.parts.push_back({assets::Part{.bone = player::RIGHT_HAND_BONE}, {sword}});
    a.parts.push_back({assets::Part{}, {armour}});
    a.entities = {hand, body};
    a.action = 65;
    // Frame 5 of action 65 is where stow_step() starts to hide, so no animation has to be played
    // up to it.
    a.frame = 5;
    a.looping = false;
    const auto hero = app.world().spawn(player::Player{}, actors::WeaponHide{}, std::move(a));
    // The hide begins with the server's message that skill 41 was used; the action by itself is
    // not what the test relies on.
    app.world().write_message(online::NetEvent{net::Event{net::Event::SkillUsed{41, 512, 3}}});
    app.update();
    app.update();
    EXPECT_EQ(app.world().get<engine::render::Visibility>(hand), engine::render::Visibility::Hidden);
    EXPECT_EQ(app.world().get<engine::render::Visibility>(body), engine::render::Visibility::Inherited);
    EXPECT_TRUE(app.world().get<actors::WeaponHide>(hero).hidden);
    // The hero leaves the skill's action, so the countdown can run out without being started
    // again.
    app.world().get_mut<assets::Animated>(hero)->action = 1;
    for (int i = 0; i < 15; ++i) app.update();
    EXPECT_EQ(app.world().get<engine::render::Visibility>(hand), engine::render::Visibility::Inherited)
        << "shown again 15 effect ticks later";
}

}  // namespace
