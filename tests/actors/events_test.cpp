// The actors' server events in a headless app on a small map: walks that catch up, reach a
// blocked target or start from afar, moves that glide or snap (monster 216 by the castle
// crown), the kicked ball, swings, gestures, casts, look changes and fresh monsters' cries and
// fade-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "vocab/actors/actor.hpp"
#include "actors/plugin.hpp"
#include "actors/rules.hpp"
#include "assets/animated.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Transform;
using E = net::Event;
using actors::Tile;

// Builds a nine-byte action frame: 0xC1, the length 9, the code 0x18, then the id and the target
// with the high byte first. Target 512 is sent as 2, 0. The casts keep the low eight bits, so a
// direction of 0xFF goes out whole and the actors have to cope with it.
std::vector<std::uint8_t> c1_18(std::uint16_t id, std::uint8_t dir, std::uint8_t code, std::uint16_t target) {
    return {0xC1, 9, 0x18, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(dir), code, std::uint8_t(target >> 8),
            std::uint8_t(target)};
}

// Sets the group and index alone and leaves the other fields at their defaults, so a comparison
// with an actor's look also checks that nothing else was set.
net::Worn item(std::uint8_t group, std::uint16_t index) {
    net::Worn w;
    w.group = group;
    w.index = index;
    return w;
}

// A fresh app, map and hero for each test. The helpers queue messages and change nothing
// themselves: an actor exists, and can be looked up by id, only after the next update(). Time is
// stepped by hand, 100 ms an update, so the expected glides, spins and path steps don't depend on
// the machine's speed.
struct Events : ::testing::Test {
    engine::App app;
    Entity hero;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        world::Map map;
        // Attribute 0 leaves the whole map open. Cells are numbered x + 256 * y, so the block
        // written below starts at (39, 9), cell 39 + 2304 = 2343, and covers the middle tile as
        // well as its eight neighbours.
        map.terrain.attr.assign(vorn::CELLS, 0);
        // Tile (40, 10) is walled in on every side.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) map.terrain.attr[std::size_t(40 + dx + 256 * (10 + dy))] = 4;
        map.root = app.world().spawn();
        app.insert_resource(std::move(map));
        app.add_plugins(actors::ActorsPlugin{});
        player::Player p;
        p.tile = {10, 20};
        // A tile is 100 units wide and an actor stands at its centre, so tile (10, 20) becomes 10
        // * 100 + 50 = 1050 and 2050. The same sum gives the positions expected in the tests
        // below.
        hero = app.world().spawn(std::move(p), Transform::from_translation({1050, 2050, 0}));
        app.update();
    }
    void send(E e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    void raw(std::vector<std::uint8_t> f) { send(E{E::Raw{std::move(f)}}); }
    // Puts a monster in view at a tile. The second pair of coordinates repeats the first.
    void monster(std::uint16_t id, std::uint16_t kind, Tile at, std::uint8_t dir = 0) {
        E::InView v;
        v.id = id, v.kind = kind, v.x = std::uint8_t(at.x), v.y = std::uint8_t(at.y), v.dir = dir;
        v.more = {std::uint8_t(at.x), std::uint8_t(at.y)};
        send(E{v});
    }
    void player(std::uint16_t id, std::string name, std::uint32_t class_, Tile at, net::WornSet look = {}) {
        E::InView v;
        v.id = id, v.name = std::move(name), v.class_ = class_, v.stage = 1, v.worn = look;
        v.x = std::uint8_t(at.x), v.y = std::uint8_t(at.y), v.more = {v.x, v.y};
        send(E{v});
    }
    // Throws if the id is not in view, so a test that forgets the update() after a sighting stops
    // here and does not read a wrong entity.
    Entity entity(std::uint16_t id) { return app.world().resource<actors::Actors>().by_id.at(id); }
    actors::Actor& actor(std::uint16_t id) { return *app.world().get_mut<actors::Actor>(entity(id)); }
    Transform& transform(std::uint16_t id) { return *app.world().get_mut<Transform>(entity(id)); }
    // A figure of 300 actions of 10 keys each, so one-shot actions play out.
    assets::Animated& animate(std::uint16_t id) {
        // The model is made in memory because no data folder is loaded. Three hundred actions
        // cover the highest number the tests expect, 240.
        auto model = std::make_shared<vorn::Bmd>();
        model->actions.assign(300, vorn::Action{10, false});
        assets::Animated a;
        a.model = model;
        // Starting on the idle action makes a frame that plays nothing visible: the action still
        // equals the idle one afterwards.
        a.action = std::size_t(actor(id).idle.action);
        app.world().insert(entity(id), std::move(a));
        return anim(id);
    }
    assets::Animated& anim(std::uint16_t id) { return *app.world().get_mut<assets::Animated>(entity(id)); }
    template <class M>
    std::vector<M> messages() {
        // Reads both message buffers, the older first, so the result is in the order of writing
        // and may still hold messages from the update before. Reading takes nothing away; a test
        // that counts messages over several updates has to allow for that.
        std::vector<M> out;
        auto& q = app.world().resource<engine::ecs::Messages<M>>();
        for (auto& e : q.older()) out.push_back(e.value);
        for (auto& e : q.newer()) out.push_back(e.value);
        return out;
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& s : messages<audio::SfxAt>()) out.push_back(s.path.str());
        return out;
    }
    float yaw(std::uint16_t id) {
        // The rotation is taken to be about z alone, where the angle is 2 * atan2(z, w), between
        // -360 and 360 degrees. Adding 720 before the remainder makes it positive: -90 becomes 630
        // and then 270.
        const glm::quat q = transform(id).rotation;
        float d = 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
        return std::fmod(d + 720.0f, 360.0f);
    }
};

// Two monsters stand on either side of the limit: a start three tiles away pulls the monster to
// it, while one two tiles away is passed over and the walk begins where the monster stands.
TEST_F(Events, AWalkFarFromItsStartCatchesUpFirst) {
    monster(0x10, 14, {10, 10});
    monster(0x11, 14, {10, 12});
    app.update();
    send(E{E::Walk{0x10, {13, 10, 15, 10}}});  // 3 tiles off: corrected
    send(E{E::Walk{0x11, {12, 12, 15, 12}}});  // 2 tiles off: walks from where it is
    app.update();
    EXPECT_EQ(actor(0x10).tile, (Tile{13, 10}));
    EXPECT_GT(actor(0x10).glide, 0) << "300 units: it glides there";
    // The start tile (13, 10) is not part of the path; only the steps still to be taken are.
    EXPECT_EQ(actor(0x10).path, (std::deque<Tile>{{14, 10}, {15, 10}}));
    EXPECT_EQ(actor(0x11).tile, (Tile{11, 12})) << "on its way along the path";
    EXPECT_EQ(actor(0x11).path.back(), (Tile{15, 12}));
}

// The target and all its neighbours are blocked, so no open way leads in. The path must still be
// filled and end on the tile the server named, or the monster would part from the server's
// position.
TEST_F(Events, AWalkToABlockedTileStillEndsThere) {
    monster(0x12, 14, {30, 10});
    app.update();
    send(E{E::Walk{0x12, {30, 10, 40, 10}}});
    app.update();
    ASSERT_FALSE(actor(0x12).path.empty());
    EXPECT_EQ(actor(0x12).path.back(), (Tile{40, 10}));
}

// The distance decides: seven tiles put the monster at the new centre, 57 * 100 + 50 = 5750,
// within the same update, while three tiles start a glide that is still short of 5350 after 100
// ms.
TEST_F(Events, MovesGlideNearAndSnapFar) {
    monster(0x13, 14, {50, 50});
    monster(0x14, 14, {50, 60});
    app.update();
    send(E{E::Moved{0x13, std::nullopt, 57, 50}});
    send(E{E::Moved{0x14, std::nullopt, 53, 60}});
    app.update();
    EXPECT_FLOAT_EQ(transform(0x13).translation.x, 5750) << "7 tiles: put there";
    EXPECT_GT(actor(0x14).glide, 0) << "3 tiles: glides";
    EXPECT_LT(transform(0x14).translation.x, 5350);
}

TEST_F(Events, MonsterSixteenGlidesOnlyWhileTheCrownIsOpen) {
    monster(0x15, 216, {50, 70});
    app.update();
    // Three tiles, the distance at which monster 14 glides in the test above, so a snap here comes
    // from the kind of monster and the crown, not from the length of the move.
    send(E{E::Moved{0x15, std::nullopt, 53, 70}});
    app.update();
    EXPECT_EQ(actor(0x15).glide, 0) << "no siege heard of: the crown is closed, a trap is put there";
    EXPECT_FLOAT_EQ(transform(0x15).translation.x, 5350);

    // The resource is first inserted here, so the steps above cover a world without any siege and
    // those below one with the crown open.
    app.insert_resource(siege_war::Siege{.crown_open = true});
    send(E{E::Moved{0x15, std::nullopt, 50, 70}});
    app.update();
    EXPECT_GT(actor(0x15).glide, 0) << "the crown open: it moves like any monster";
}

// The move is one tile along x, which shows up as spin in component 1 and none in component 0. The
// kick must also leave exactly one bomb effect and one sound.
TEST_F(Events, TheBallIsKicked) {
    monster(0x15, 200, {60, 60});
    app.update();
    send(E{E::Moved{0x15, std::nullopt, 61, 60}});
    app.update();
    const auto& ball = app.world().get<actors::Ball>(entity(0x15));
    // The kick gives spin 400 and speed 20; the frame then runs 3 ticks (half a tick was left
    // over from the frame before), each taking 20 % of the spin and 6 of the speed.
    EXPECT_EQ(ball.spin[0], 0);
    EXPECT_FLOAT_EQ(ball.spin[1], 400 * 0.8f * 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(ball.rise, 20 - 3 * 6);
    // Each tick turns the ball by the current spin before the spin decays, so the sum is 400 + 320
    // + 256 = 976. Decaying first would give 320 + 256 + 204.8.
    EXPECT_FLOAT_EQ(ball.angles[1], 400 + 320 + 256);
    EXPECT_EQ(actor(0x15).tile, (Tile{61, 60}));
    EXPECT_EQ(messages<effects::Bomb>().size(), 1u);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/iButtonMove.wav"}));
}

TEST_F(Events, SwingsOfMonstersAndTraps) {
    monster(0x20, 14, {10, 30});
    monster(0x21, 101, {12, 30});
    monster(0x22, 102, {14, 30});
    app.update();
    animate(0x20);
    animate(0x21);
    animate(0x22);
    // Target 512 is the hero, at (10, 20) while the monster is at (10, 30), so the expected yaw
    // follows from the target and not from the direction 2 in the frame. The two traps get target
    // 0, which stands for none.
    raw(c1_18(0x20, 2, 0x78, 512));
    raw(c1_18(0x21, 2, 0x78, 0));
    raw(c1_18(0x22, 2, 0x78, 0));
    app.update();
    EXPECT_EQ(anim(0x20).action, actor(0x20).attack.action);
    EXPECT_FALSE(anim(0x20).looping);
    EXPECT_NEAR(yaw(0x20), 0.0f, 0.01f) << "turned toward the hero, straight down -y";
    EXPECT_EQ(anim(0x21).action, 1u) << "trap 101 plays its action 1";
    EXPECT_EQ(anim(0x22).action, 0u) << "trap 102 does nothing";
}

TEST_F(Events, GesturesOfPlayers) {
    player(0x30, "Knight", 2, {20, 40});
    player(0x31, "Elf", 3, {22, 40});
    app.update();
    animate(0x30);
    animate(0x31);
    // The same code goes to both players, and the class picks the action: class 2 plays 239 and
    // class 3 plays 240.
    raw(c1_18(0x30, 3, 0x81, 0));
    raw(c1_18(0x31, 3, 0x81, 0));
    app.update();
    EXPECT_EQ(anim(0x30).action, 239u);
    EXPECT_EQ(anim(0x31).action, 240u);
    EXPECT_TRUE(anim(0x30).looping);
    EXPECT_FLOAT_EQ(anim(0x30).speed, 10.0f);
    // A looping gesture is remembered as the actor's pose. The one-shot gesture sent next must
    // clear it again, as the last check of this test shows.
    EXPECT_EQ(actor(0x30).pose, std::optional<std::uint64_t>(239));
    raw(c1_18(0x31, 3, 0x8C, 0));
    app.update();
    EXPECT_EQ(anim(0x31).action, 206u);
    EXPECT_FALSE(anim(0x31).looping);
    EXPECT_FLOAT_EQ(anim(0x31).speed, 7.0f);
    EXPECT_FALSE(actor(0x31).pose);
}

// The first attack must give no burst, so the effect hangs on a count or state kept between
// attacks and can't be tested with a single frame.
TEST_F(Events, PersonaBurstsSpiritsOnItsSecondAttack) {
    monster(0x23, 358, {10, 50});
    app.update();
    animate(0x23);
    raw(c1_18(0x23, 0, 0x78, 0));
    app.update();
    EXPECT_TRUE(messages<effects::PersonaSpirits>().empty());
    raw(c1_18(0x23, 0, 0x78, 0));
    app.update();
    EXPECT_EQ(messages<effects::PersonaSpirits>().size(), 1u);
}

TEST_F(Events, AnAreaSkillTurnsTheCaster) {
    monster(0x24, 14, {10, 60});
    app.update();
    send(E{E::AreaSkill{9, 0x24, 12, 60, 64}});
    app.update();
    // Yaw 0 looks down -y, so 90 looks along +x, from the caster at (10, 60) towards the skill's
    // tile (12, 60).
    EXPECT_NEAR(yaw(0x24), 90.0f, 0.01f);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/sEvil.wav"}));
}

// Piercing (52) holds its cast pose as the hero's does; another skill does not.
TEST_F(Events, APiercingCastHoldsItsPose) {
    player(0x26, "Archer", 3, {20, 60});
    app.update();
    animate(0x26);
    // Actor 0x24 is not in view in this test. The pose belongs to the caster and must not wait for
    // a target that can be found.
    send(E{E::SkillUsed{52, 0x26, 0x24}});
    app.update();
    EXPECT_TRUE(anim(0x26).trail);
    EXPECT_EQ(anim(0x26).blend_time, 3.2f);
    // A second cast of another skill has to switch the trail off; a flag that was only ever set
    // would outlive the piercing cast.
    send(E{E::SkillUsed{9, 0x26, 0x24}});
    app.update();
    EXPECT_FALSE(anim(0x26).trail);
}

TEST_F(Events, ACastByAnUnknownCasterIsHeldOneFrame) {
    // The cast is queued ahead of its caster's sighting. After one update it has made no sound,
    // and after the second it has, so it was kept and not dropped.
    send(E{E::AreaSkill{9, 0x25, 12, 60, 64}});
    monster(0x25, 14, {10, 62});
    app.update();
    EXPECT_TRUE(sounds().empty());
    app.update();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/sEvil.wav"}));
}

// The stance comes from what is worn: idle action 1 with empty hands becomes 4 once slot 0 holds
// item 3 of group 0. A slot number past the end of the look must leave both look and stance alone.
TEST_F(Events, ALookChangeRedressesTheStance) {
    player(0x32, "Knight", 2, {20, 70});
    app.update();
    EXPECT_EQ(actor(0x32).idle.action, 1u) << "bare hands";
    send(E{E::LookChanged{0x32, 0, 0, 3, 0, 0, false, false}});  // a one-handed sword
    app.update();
    EXPECT_EQ((*actor(0x32).look)[0], item(0, 3));
    EXPECT_EQ(actor(0x32).idle.action, 4u);
    send(E{E::LookChanged{0x32, 9, 0, 3, 0, 0, false, false}});  // no such slot: ignored
    app.update();
    EXPECT_EQ(actor(0x32).idle.action, 4u);
}

TEST_F(Events, FreshMonstersCryAndFadeIn) {
    // Five header bytes and four records of ten bytes make 45. Byte 4 is the number of records,
    // which start at 5, 15, 25 and 35.
    std::vector<std::uint8_t> f(45, 0);
    f[0] = 0xC2, f[3] = 0x13, f[4] = 4;
    // The top bit of the id's high byte marks the actor as fresh, and the other 15 bits are the
    // id: 0x80, 0x40 reads as a fresh 0x40. The sightings sent below carry the plain ids, and the
    // two are matched by them.
    f[5] = 0x80, f[6] = 0x40;
    f[15] = 0x80, f[16] = 0x41;
    f[25] = 0x80, f[26] = 0x42;
    f[35] = 0x80, f[36] = 0x43;
    raw(f);
    monster(0x40, 14, {10, 80});
    monster(0x41, 53, {12, 80});
    monster(0x42, 85, {14, 80});
    monster(0x43, 367, {16, 80});  // stands off its tile
    app.update();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/mBullAttack1.wav", "Sound/mOrcCapAttack1.wav",
                                                  "Sound/mBullAttack1.wav"}));
    EXPECT_EQ(messages<audio::SfxAt>().back().pos, glm::vec3(1650, 8050, 0)) << "the cry comes from the tile's centre";
    const auto* fade = app.world().try_get<assets::Fade>(entity(0x40));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->target, 1.0f);
    EXPECT_EQ(fade->rate, 1.25f);
    EXPECT_EQ(app.world().try_get<assets::Fade>(entity(0x41)), nullptr);
    EXPECT_EQ(app.world().try_get<assets::Fade>(entity(0x42)), nullptr) << "85 appears at full alpha";
}

// The monster is sent with direction 5, and the fixture never sets the map's number, so the 90
// degrees checked here are the facing for that default map.
TEST_F(Events, Monster236FacesByMap) {
    monster(0x50, 236, {10, 90}, 5);
    app.update();
    EXPECT_NEAR(yaw(0x50), 90.0f, 0.01f);
}

// A repeated sighting with the same id and kind keeps the entity, and with it whatever hangs on
// it, and changes only the tile. The same id with another kind must give a new entity, since the
// old one was built for another monster.
TEST_F(Events, AMonsterSentAgainOnlyMoves) {
    monster(0x51, 14, {10, 100});
    app.update();
    const Entity first = entity(0x51);
    monster(0x51, 14, {12, 100});
    app.update();
    EXPECT_EQ(entity(0x51), first);
    EXPECT_EQ(actor(0x51).tile, (Tile{12, 100}));
    monster(0x51, 15, {12, 100});
    app.update();
    EXPECT_NE(entity(0x51), first) << "another number replaces it";
}

// The name ties the two sightings together: when it turns up under a new id, the old id has to
// leave the table, or the player would stand there twice.
TEST_F(Events, APlayerUnderANewIdReplacesItsGhost) {
    player(0x60, "Ayla", 3, {10, 110});
    app.update();
    player(0x61, "Ayla", 3, {11, 110});
    app.update();
    EXPECT_FALSE(app.world().resource<actors::Actors>().by_id.contains(0x60));
    EXPECT_TRUE(app.world().resource<actors::Actors>().by_id.contains(0x61));
}

}  // namespace

namespace {

// Each bad value gets its own fallback: an unknown monster is not spawned, a short frame and an
// unknown gesture play nothing, and an unknown item counts as an empty hand.
TEST_F(Events, ServerValuesOutsideTheTablesAreDropped) {
    monster(0x70, 9999, {10, 120});  // no such monster
    player(0x71, "Knight", 2, {12, 120});
    app.update();
    EXPECT_FALSE(app.world().resource<actors::Actors>().by_id.contains(0x70));
    animate(0x71);
    raw({0xC1, 6, 0x18, 0x00, 0x71, 0x00});  // an action frame too short to read
    raw(c1_18(0x71, 0xFF, 0x7F, 0));         // a gesture code without an action, direction 255
    send(E{E::LookChanged{0x71, 0, 0xFF, 0x0FFF, 0xFF, 0, false, false}});  // an item kind that does not exist
    app.update();
    EXPECT_EQ(anim(0x71).action, std::size_t(actor(0x71).idle.action)) << "nothing played";
    EXPECT_EQ(actor(0x71).idle.action, 1u) << "an unknown kind dresses like an empty hand";
    // 255 & 7 = 7. The turn is applied even though the gesture has no action to play.
    EXPECT_NEAR(yaw(0x71), actors::yaw_of(7), 0.01f) << "the direction's low bits";
}

}  // namespace
