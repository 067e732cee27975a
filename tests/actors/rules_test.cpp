// The actors' rules as tables: walking speeds, step timing, catch-up pace, heights over the
// ground, one actor's frames of walking and gliding, ending a walk at once, action sets,
// stowed weapons, gestures and the casters' actions.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/rules.hpp"
#include "vocab/player/stance.hpp"
#include "assets/animated.hpp"
#include "vocab/effects/effects.hpp"
#include "skills/cast.hpp"
#include "support/digest/digest.hpp"
#include "vocab/world/map.hpp"

namespace {

using actors::Actor;
using actors::Tile;
using engine::render::Transform;

// Group and index name an item, and fields not set here keep their defaults. The uniform test
// compares whole items, so an item made with this also stands for level 0.
net::Worn item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    net::Worn w;
    w.group = group;
    w.index = index;
    w.level = level;
    return w;
}

// A map whose ground rises 1 unit per 100 along x; tile (10, 10) is a safe tile.
world::Map sloped() {
    // Cells are stored row by row as x + 256 * y, so `i % 256` is the x of the cell and the height
    // does not depend on y.
    world::Map m;
    m.terrain.height.resize(vorn::CELLS);
    for (std::size_t i = 0; i < vorn::CELLS; ++i) m.terrain.height[i] = float(i % 256);
    m.terrain.attr.assign(vorn::CELLS, 0);
    m.terrain.attr[10 + 256 * 10] = 1;
    return m;
}

// Tile (20, 20) gives 2050, 2050. The height is left at 0, so a right z after a frame must have
// been set by the code under test.
Transform at_tile(Tile t) {
    const glm::vec2 c = actors::centre_of(t);
    return Transform::from_translation({c.x, c.y, 0});
}

// A monster that can walk: place_mode 2, where 0 and 1 are the fixed and hovering kinds tested
// further down. The id 7 is the key the slow buff is filed under, and actions 0 and 2 are what the
// tests expect for standing and walking.
Actor monster(std::uint16_t kind, Tile tile) {
    Actor a;
    a.id = 7;
    a.kind = kind;
    a.tile = tile;
    a.place_mode = 2;
    a.idle = {0, 6.25f};
    a.walk = {2, 8.5f};
    a.run = {2, 8.5f};
    return a;
}

// The rows show which rule wins. A safe tile holds even a Revi Raraz at 300, and a mount or wings
// outside it count from the first moment, while walking on foot needs more than 1.5 s before the
// speed goes up to 375.
TEST(WalkSpeed, PlayersByWhatTheyWearAndHowLongTheyWalk) {
    struct Row {
        const char* what;
        std::uint32_t class_;
        net::WornSet look;
        bool safe, map7;
        float moving_for, speed;
    };
    // Slot 8 holds the mount, 7 the wings, 6 the boots and 5 the gloves. Each set fills only what
    // its row is about, so a speed can be traced to one item, or to two for the horn worn with
    // wings.
    net::WornSet none{}, raraz{}, rivida{}, rivida_v{}, horn{}, horn_wings{}, wings{}, wings5{}, boots5{}, gloves5{};
    raraz[8] = item(13, 4);
    rivida[8] = item(13, 37);
    rivida_v[8] = item(13, 37);
    rivida_v[8]->extra = 1;
    horn[8] = item(13, 2);
    horn_wings[8] = item(13, 3);
    horn_wings[7] = item(12, 1);
    wings[7] = item(12, 1);
    wings5[7] = item(12, 36);
    // Level 5 is what makes the boots count; class 4 gets the same 375 with nothing on. On map 7
    // the gloves take the boots' place, which the last two rows check one against the other.
    boots5[6] = item(11, 0, 5);
    gloves5[5] = item(10, 0, 5);
    const Row rows[] = {
        {"safe tile", 2, raraz, true, false, 5, 300},
        {"Revi Raraz", 2, raraz, false, false, 0, 425},
        {"Rivida starting", 2, rivida, false, false, 0.3f, 375},
        {"Rivida going", 2, rivida, false, false, 0.5f, 400},
        {"Rivida at speed", 2, rivida, false, false, 1, 425},
        {"Rivida at speed, variant", 2, rivida_v, false, false, 1, 475},
        {"horn without wings", 2, horn, false, false, 0, 375},
        {"horn with wings falls to the wings", 2, horn_wings, false, false, 0, 375},
        {"wings", 2, wings, false, false, 0, 375},
        {"fast wings", 2, wings5, false, false, 0, 400},
        {"gladiator early", 4, none, false, false, 1.5f, 300},
        {"gladiator later", 4, none, false, false, 1.6f, 375},
        {"knight without boots", 2, none, false, false, 3, 300},
        {"knight with +5 boots", 2, boots5, false, false, 1.6f, 375},
        {"boots do not count on map 7", 2, boots5, false, true, 3, 300},
        {"gloves count on map 7", 2, gloves5, false, true, 3, 375},
    };
    for (const Row& r : rows)
        EXPECT_EQ(player::move_speed(r.class_, r.look, r.safe, r.map7, r.moving_for), r.speed) << r.what;
}

TEST(WalkSpeed, ServerStepTiming) {
    // A straight step takes 0.6 s, a diagonal one 0.6 s at full speed and 1.2 s slowed.
    EXPECT_NEAR(actors::step_speed({100, 0}, 1.0f, 1.0f), 100 / 0.6f, 0.01f);
    // The diagonal is 141.42 long and takes the same 0.6 s as a straight step, so it is covered
    // faster: 141.42 / 0.6 = 235.7.
    EXPECT_NEAR(actors::step_speed({100, 100}, 1.0f, 1.0f), 235.7f, 0.05f);
    EXPECT_NEAR(actors::step_speed({100, 100}, 0.5f, 1.0f), 141.42136f / 1.2f, 0.01f);
    // Slowing costs a straight step less than a diagonal one: 0.9 s against 1.2 s, both up from
    // 0.6 s.
    EXPECT_NEAR(actors::step_speed({100, 0}, 0.5f, 1.0f), 100 / 0.9f, 0.01f);
    // The last argument multiplies the speed. The step is about 104.4 long but still gets the
    // speed of a 100 unit step, doubled.
    EXPECT_NEAR(actors::step_speed({100, 30}, 1.0f, 2.0f), 2 * 100 / 0.6f, 0.01f) << "a slant counts as straight";
}

// A plain monster's pace grows with the second argument, from 1 to 1.75 and 2.5. The summon's is
// worked out from the last two instead and kept between 0.5 and 3: 250 / (0.25 x 4) / 250 = 1,
// while 5000 / 0.25 / 250 = 80 is cut to 3.
TEST(WalkSpeed, CatchUpPace) {
    Actor a = monster(14, {0, 0});
    EXPECT_FLOAT_EQ(actors::pace_of(a, 1.0f, 0, 3), 1.0f);
    EXPECT_FLOAT_EQ(actors::pace_of(a, 2.5f, 0, 3), 1.75f);
    EXPECT_FLOAT_EQ(actors::pace_of(a, 5.0f, 0, 3), 2.5f);
    a.kind = 760;
    a.owner = "Ayla";
    EXPECT_FLOAT_EQ(actors::pace_of(a, 5.0f, 250, 4), std::clamp(250 / (0.25f * 4) / 250, 0.5f, 3.0f));
    EXPECT_FLOAT_EQ(actors::pace_of(a, 5.0f, 5000, 1), 3.0f);
}

// A monster is raised by its own lift, a player by the mount in slot 8. The same mount gives 30 on
// map 0 and 90 on maps 8 and 10, the safe tile overrides both, and mount 2 gives nothing on map 0.
TEST(Placement, HeightOverTheGround) {
    Actor m = monster(14, {0, 0});
    m.lift = 40;
    EXPECT_EQ(actors::height_offset(m, 0), 40);
    Actor p;
    p.look = net::WornSet{};
    (*p.look)[8] = item(13, 3);
    EXPECT_EQ(actors::height_offset(p, 0), 30);
    EXPECT_EQ(actors::height_offset(p, 8), 90);
    EXPECT_EQ(actors::height_offset(p, 10), 90);
    p.safe = true;
    EXPECT_EQ(actors::height_offset(p, 8), 0) << "on a safe tile a rider stands on the ground";
    p.safe = false;
    (*p.look)[8] = item(13, 2);
    EXPECT_EQ(actors::height_offset(p, 0), 0);
}

TEST(Walking, AFrameCoveringSeveralTilesPopsEachAndWalksOn) {
    const world::Map map = sloped();
    Actor a = monster(14, {20, 20});
    a.owner = "Ayla";  // a summon walks at a plain 250 a second
    a.path = {{21, 20}, {22, 20}, {23, 20}};
    Transform t = at_tile({20, 20});
    assets::Animated anim;
    // The braces hold the frame's length in seconds, the clock, the map and the buffs. From 2050
    // the actor passes the centres at 2150 and 2250 and stops at 2300, already on its way to 2350.
    // A waypoint is taken when the actor sets out for it, so the tile is (23, 20) and the count 3
    // before it gets there.
    actors::walk_one(a, &anim, t, {1.0f, 0, &map, nullptr});  // 250 units
    EXPECT_EQ(a.tile, (Tile{23, 20}));
    EXPECT_EQ(a.tiles_walked, 3u) << "each waypoint taken counts";
    EXPECT_NEAR(t.translation.x, 2050 + 250, 0.01f);
    EXPECT_NEAR(t.translation.z, map.terrain.height_at(t.translation.x, t.translation.y), 1e-3f);
    EXPECT_EQ(anim.action, 2u) << "walking";
    EXPECT_TRUE(anim.looping);
    EXPECT_GT(a.walk_time, 0);
    // The rest of the way, then standing: idle, counters reset.
    actors::walk_one(a, &anim, t, {1.0f, 0, &map, nullptr});
    // The call before this one covers the last 50 units. It takes a further frame, with nothing
    // left to walk, to go idle and clear the counters.
    actors::walk_one(a, &anim, t, {0.1f, 0, &map, nullptr});
    EXPECT_EQ(anim.action, 0u);
    EXPECT_EQ(a.tiles_walked, 0u);
    EXPECT_EQ(a.walk_time, 0);
    EXPECT_EQ(a.pace, 1.0f);
}

TEST(Walking, StepTimingAndTheSlowBuff) {
    Actor a = monster(14, {20, 20});
    a.path = {{21, 21}};
    // The tile is where the actor is heading and the transform is where it is drawn. With the path
    // empty and the two one diagonal apart, the frames below walk just that last step.
    a.tile = {21, 21};
    a.path.clear();
    Transform t = at_tile({20, 20});
    effects::Buffs buffs;
    // Buffs are kept by actor id, and 7 is the id `monster` hands out. Buff 56 is the one that
    // slows, so the step needs 1.2 s and 0.6 s covers 50 of its 100 units along x.
    buffs.lists[7] = {56};
    // There is no animation and no map here: walk_one moves the actor without either.
    actors::walk_one(a, nullptr, t, {0.6f, 0, nullptr, nullptr});
    EXPECT_NEAR(t.translation.x, 2150, 0.05f) << "a diagonal step in 0.6 s";
    t = at_tile({20, 20});
    actors::walk_one(a, nullptr, t, {0.6f, 0, nullptr, &buffs});
    EXPECT_NEAR(t.translation.x, 2100, 0.05f) << "half way when slowed";
}

TEST(Walking, StandingStillKeepsItsPlaceAndFacing) {
    const world::Map map = sloped();
    Actor a = monster(14, {30, 30});
    Transform t = at_tile({30, 30});
    t.rotation = actors::turn(45);
    // With no distance to go there is no direction to face, so the rotation must come back exactly
    // as it was, not merely close to it.
    const glm::quat before = t.rotation;
    actors::walk_one(a, nullptr, t, {0.1f, 0, &map, nullptr});
    EXPECT_EQ(t.rotation, before);
    EXPECT_FLOAT_EQ(t.translation.x, 3050);
    EXPECT_NEAR(t.translation.z, map.terrain.height_at(3050, 3050), 1e-3f) << "the height follows the ground";
}

TEST(Walking, GlideEasesOntoTheTileThenArrives) {
    Actor a = monster(14, {30, 30});
    a.glide = 0.6f;
    Transform t = at_tile({27, 30});
    assets::Animated anim;
    // The glide takes 0.2 of what is left in each 25th of a second: 300 units are missing, so this
    // frame moves 60, from 2750 to 2810.
    actors::walk_one(a, &anim, t, {0.04f, 0, nullptr, nullptr});
    EXPECT_NEAR(t.translation.x, 2750 + 300 * 0.2f, 0.01f) << "1 - 0.8^1 of the way in one 25th of a second";
    EXPECT_EQ(anim.action, 2u) << "a gliding monster walks";
    // Less glide time is left than the frame lasts, so this frame ends the glide and puts the
    // actor right on the centre, 3050.
    a.glide = 0.01f;
    actors::walk_one(a, &anim, t, {0.04f, 0, nullptr, nullptr});
    EXPECT_FLOAT_EQ(t.translation.x, 3050);
}

TEST(Walking, FixedAndHoveringMonstersHoldTheirPlaces) {
    const world::Map map = sloped();
    Actor fixed = monster(367, {40, 40});
    // In mode 0 the place is the tile's centre plus the offset, 4050 - 20 and 4050 - 200, and the
    // waypoint in the path does not move it, even over a full second. The height is read at the
    // shifted point, not at the centre.
    fixed.place_mode = 0;
    fixed.place_offset[0] = -20, fixed.place_offset[1] = -200;
    fixed.path = {{41, 40}};
    Transform t = at_tile({40, 40});
    actors::walk_one(fixed, nullptr, t, {1.0f, 0, &map, nullptr});
    EXPECT_EQ(t.translation, glm::vec3(4030, 3850, map.terrain.height_at(4030, 3850)));
    Actor hover = monster(368, {40, 40});
    // In mode 1 the height swings by 5.8 around -60 with the clock, at 2 radians a second: 0.25 s
    // gives sin(0.5), about -57.2. The ground's height is not added, although a map is given.
    hover.place_mode = 1;
    actors::walk_one(hover, nullptr, t, {0.1f, 0.25f, &map, nullptr});
    EXPECT_NEAR(t.translation.z, -60 + 5.8f * std::sin(0.5f), 1e-4f);
}

TEST(Walking, APoseEndsWhenTheActorMoves) {
    Actor a = monster(14, {50, 50});
    // The pose and the playing action are set alike, as for an actor already sitting in it.
    // Standing frames must not put the idle action back over it; the first frame with a path
    // clears the pose and walks.
    a.pose = 7;
    assets::Animated anim;
    anim.action = 7;
    Transform t = at_tile({50, 50});
    actors::walk_one(a, &anim, t, {0.1f, 0, nullptr, nullptr});
    EXPECT_EQ(a.pose, std::optional<std::uint64_t>(7)) << "standing keeps the pose";
    EXPECT_EQ(anim.action, 7u);
    a.path = {{51, 50}};
    actors::walk_one(a, &anim, t, {0.1f, 0, nullptr, nullptr});
    EXPECT_FALSE(a.pose);
    EXPECT_EQ(anim.action, 2u);
}

TEST(Walking, AOneShotPlaysOutUnlessTheActorMoves) {
    Actor a = monster(14, {50, 50});
    assets::Animated anim;
    anim.action = 3;
    anim.looping = false;  // no model: never finished before frame 0... finished at frame >= 0
    anim.frame = -1;
    Transform t = at_tile({50, 50});
    actors::walk_one(a, &anim, t, {0.1f, 0, nullptr, nullptr});
    EXPECT_EQ(anim.action, 3u) << "an attack plays out";
    a.path = {{51, 50}};
    // This is the same unfinished attack as above; only the waypoint is new, so moving alone is
    // what breaks it off.
    actors::walk_one(a, &anim, t, {0.1f, 0, nullptr, nullptr});
    EXPECT_EQ(anim.action, 2u) << "walking cuts it";
}

TEST(Walking, FastPlayersRun) {
    Actor p;
    p.id = 9;
    p.place_mode = 2;
    p.class_ = 2;
    p.look = net::WornSet{};
    (*p.look)[8] = item(13, 4);  // 425 a second
    p.idle = {1, 7}, p.walk = {15, 8.25f}, p.run = {25, 8.5f};
    p.tile = {61, 60};
    Transform t = at_tile({60, 60});
    assets::Animated anim;
    actors::walk_one(p, &anim, t, {0.1f, 0, nullptr, nullptr});
    EXPECT_EQ(anim.action, 25u);
    EXPECT_NEAR(t.translation.x, 6050 + 42.5f, 0.01f);
}

TEST(Settle, EndsAWalkAtItsLastWaypoint) {
    Actor a = monster(14, {10, 10});
    Transform t = at_tile({10, 10});
    t.translation.x += 0.5f;
    // The result says whether there was a walk to end and how far off its end the actor was, in
    // tiles. Half a unit does not count as a walk, so the transform is corrected without a glide.
    auto [moved, off] = actors::settle(a, t, nullptr, false);
    EXPECT_FALSE(moved) << "at rest within a unit: only put on the centre";
    EXPECT_FLOAT_EQ(t.translation.x, 1050);
    // The tile jumps to the last waypoint at once and the path is dropped, while a glide of 0.6 s
    // is left for walk_one to bring the drawn actor over the 2 tiles.
    a.path = {{11, 10}, {12, 10}};
    std::tie(moved, off) = actors::settle(a, t, nullptr, false);
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(off, 2.0f);
    EXPECT_EQ(a.tile, (Tile{12, 10}));
    EXPECT_TRUE(a.path.empty());
    EXPECT_FLOAT_EQ(a.glide, 0.6f);
    // This end is too far for a glide, so the transform itself is put on the new centre within the
    // call.
    a.path = {{20, 10}};
    a.glide = 0;
    actors::settle(a, t, nullptr, false);
    EXPECT_FLOAT_EQ(t.translation.x, 2050) << "8 tiles: snaps";
    // One tile would be near enough to glide, but a trap is put on its new centre straight away
    // and its glide stays 0.
    Actor trap = monster(105, {10, 10});
    trap.path = {{11, 10}};
    Transform tt = at_tile({10, 10});
    actors::settle(trap, tt, nullptr, false);
    EXPECT_FLOAT_EQ(tt.translation.x, 1150) << "a trap never glides";
    EXPECT_EQ(trap.glide, 0);
}

TEST(ActionSets, ByNumberAndModel) {
    using S = actors::ActionSet;
    // Number 236 gets actions of the player's skeleton even with a monster model, and differs from
    // 300 only in the idle, 1 against 4.
    EXPECT_EQ(actors::acts_of(236, "Monster/Monster01.bmd"), (S{{1, 7}, {17, 9.5f}, {17, 9.5f}, {39, 12}, {231, 11}}));
    EXPECT_EQ(actors::acts_of(300, "Player/player.bmd"), (S{{4, 7}, {17, 9.5f}, {17, 9.5f}, {39, 12}, {231, 11}}));
    // A model without an entry of its own gets the common monster actions. Speeds are frames per
    // 25th of a second times 25, so 0.34 becomes 8.5 a second.
    const S m = actors::acts_of(14, "Monster/Unlisted.bmd");
    EXPECT_EQ(m.idle, (player::Act{0, 0.25f * 25}));
    EXPECT_EQ(m.walk, (player::Act{2, 0.34f * 25}));
    EXPECT_EQ(m.attack, (player::Act{3, 0.33f * 25}));
    EXPECT_EQ(m.die, (player::Act{6, 0.55f * 25}));
    // Here the model decides: number 15 on the player's body dies with action 231, where a common
    // monster uses 6.
    const S archer = actors::acts_of(15, "Player/player.bmd");
    EXPECT_EQ(archer.die, (player::Act{231, 11}));
    EXPECT_EQ(archer.walk, archer.run);
    // Stances are asked for by name, and a name that is not known gives 0, the idle action.
    EXPECT_EQ(actors::monster_stance(14, "Monster/Unlisted.bmd", "sit"), 7u);
    EXPECT_EQ(actors::monster_stance(14, "Monster/Unlisted.bmd", "attack"), 3u);
    EXPECT_EQ(actors::monster_stance(14, "Monster/Unlisted.bmd", "walk"), 2u);
    EXPECT_EQ(actors::monster_stance(14, "Monster/Unlisted.bmd", "dance"), 0u);
}

TEST(Dressing, StowedRule) {
    struct Row {
        std::uint16_t map;
        std::uint64_t action;
        bool safe, stowed;
    };
    // Weapons are put away on a safe tile or by certain actions. Action 190 stows outside town but
    // 219 does not, and 24 does so on map 7 and not on map 0. On maps 12, 20 and 53 the weapon
    // stays out even on a safe tile.
    const Row rows[] = {
        {0, 1, false, false}, {0, 1, true, true},    {0, 190, false, true}, {0, 219, false, false},
        {7, 24, false, true}, {7, 33, false, true},  {0, 24, false, false}, {12, 1, true, false},
        {20, 190, true, false}, {53, 1, true, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(actors::stowed_rule(r.map, r.action, r.safe), r.stowed) << r.map << " " << r.action << " " << r.safe;
}

TEST(Dressing, ZeruzOzedarUniform) {
    net::WornSet own{};
    own[0] = item(0, 3);
    own[1] = item(6, 2);
    own[3] = item(8, 5);
    own[7] = item(12, 1);
    own[8] = item(13, 4);
    // The class chooses the weapon, and everything else in the hands, the wings and the mount go.
    // Class 3 gets one weapon and an empty second hand, while class 2 carries the same one in
    // both.
    const net::WornSet elf = actors::uniform_look(3, own);
    EXPECT_EQ(elf[0], item(4, 19));
    EXPECT_FALSE(elf[1]);
    EXPECT_EQ(elf[3], item(8, 5)) << "the body slots are kept";
    EXPECT_FALSE(elf[7]);
    EXPECT_FALSE(elf[8]);
    EXPECT_EQ(actors::uniform_look(1, own)[0], item(5, 5));
    const net::WornSet knight = actors::uniform_look(2, own);
    EXPECT_EQ(knight[0], item(0, 16));
    EXPECT_EQ(knight[1], item(0, 16));
}

TEST(Gestures, CodesToActions) {
    struct Row {
        std::uint8_t code;
        std::uint32_t class_;
        std::optional<std::uint64_t> action;
    };
    // The codes 0x7F and 0x95 lie just outside the gestures and give no action. Most rows come
    // from class 3, which has its own action for some codes: 0x80 is 235 for it and 233 for class
    // 2.
    const Row rows[] = {
        {0x80, 2, 233}, {0x80, 3, 235}, {0x81, 2, 239}, {0x81, 3, 240}, {0x83, 1, 187}, {0x8C, 2, 205},
        {0x8C, 3, 206}, {0x91, 3, 216}, {0x92, 3, 217}, {0x93, 3, 218}, {0x94, 3, 228}, {0x7F, 2, std::nullopt},
        {0x95, 2, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(actors::gesture_action(r.code, r.class_), r.action) << int(r.code);
}

// Every code with an action: "code|action|action of class 3".
TEST(Gestures, TableMatchesTheDesignTable) {
    support::TableDigest d;
    // The counter is wider than the code on purpose: an 8 bit one would wrap from 255 to 0 and
    // never end the loop.
    for (unsigned code = 0; code < 256; ++code)
        if (const auto a = actors::gesture_action(std::uint8_t(code), 2))
            d.row(code, *a, actors::gesture_action(std::uint8_t(code), 3).value_or(0));
    // Twenty-one is also the number of codes from 0x80 to 0x94, the range the rows above test at
    // its ends.
    EXPECT_EQ(d.rows(), 21u);
    EXPECT_TRUE(d.check("9accf0676c0dcb9a"));
}

TEST(Traps, ByNumberAndTheCrown) {
    struct Row {
        std::optional<std::uint16_t> kind;
        bool crown_open, trap;
    };
    // Number 204 is a trap whatever the crown does, 216 only while it is closed. An actor without
    // a number, such as a player, is never one.
    const Row rows[] = {
        {100, false, true},  {110, false, true},  {204, false, true}, {204, true, true},
        {216, false, true},  // while the crown is closed
        {216, true, false},  {111, false, false}, {std::nullopt, false, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(actors::trap_like(r.kind, r.crown_open), r.trap) << r.kind.value_or(0) << " open " << r.crown_open;
}

TEST(Fighters, WhoCarriesNoNameTag) {
    struct Row {
        std::uint16_t kind;
        std::string_view model;
        bool crown_open, fights;
    };
    // The rows stand on the edges of the ranges: 151 and 159 fight, 152 and 158 do not; 200 and
    // 260 do, 201 and 259 do not. From 260 on the model counts too, as one from the NPC folder
    // makes it peaceful, while 200 fights even with such a model. 216 does not fight with the
    // crown open either, when it is no trap.
    const Row rows[] = {
        {151, "Monster/Monster01.bmd", true, true},   {152, "Monster/Monster01.bmd", true, false},
        {158, "Monster/Monster01.bmd", true, false},  {159, "Monster/Monster01.bmd", true, true},
        {105, "Monster/Monster01.bmd", true, false},  // a trap
        {216, "Monster/Monster01.bmd", false, false}, {216, "Monster/Monster01.bmd", true, false},
        {200, "NPC/box.bmd", true, true},             {201, "Monster/Monster01.bmd", true, false},
        {259, "Monster/Monster01.bmd", true, false},  {260, "Monster/Monster01.bmd", true, true},
        {260, "NPC/Smith.bmd", true, false},          {204, "Monster/Monster01.bmd", true, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(actors::fights(r.kind, r.model, r.crown_open), r.fights) << r.kind << " " << r.model;
}

TEST(Casts, ActionsBySkill) {
    net::WornSet none{}, rivida{}, raraz{};
    effects::Roll roll;
    rivida[8] = item(13, 37);
    raraz[8] = item(13, 4);
    EXPECT_EQ(skills::action_on(6, 1, none, false, 0, 0, 0, roll), (std::pair<std::uint64_t, float>{151, 0.3f * 25}));
    // The mount changes the action: skill 19 plays 97 in the saddle and 60 on foot. The flag in
    // the next line makes the rider count as dismounted while the mount is still in slot 8.
    EXPECT_EQ(skills::action_on(19, 2, rivida, false, 0, 0, 0, roll).first, 97u);
    EXPECT_EQ(skills::action_on(19, 2, rivida, true, 0, 0, 0, roll).first, 60u) << "the mount put off";
    EXPECT_EQ(skills::action_on(49, 2, none, false, 0, 0, 8, roll).first, 69u);
    EXPECT_EQ(skills::action_on(49, 2, none, false, 0, 0, 0, roll).first, 68u);
    EXPECT_EQ(skills::action_on(64, 5, raraz, false, 0, 0, 0, roll).first, 86u);
    EXPECT_EQ(skills::action_on(77, 3, none, false, 0, 0, 0, roll).first, 228u);
    EXPECT_EQ(skills::action_on(30, 2, none, false, 0, 0, 0, roll).first, 150u);
    EXPECT_EQ(skills::action_on(11, 3, none, false, 0, 0, 0, roll).first, 150u);
    // Class 2 draws one of two actions for skill 11, so the result is kept and compared with both;
    // a second call could draw the other one. Class 3 has the fixed 150.
    const auto plain = skills::action_on(11, 2, none, false, 0, 0, 0, roll).first;
    EXPECT_TRUE(plain == 146u || plain == 147u);
    EXPECT_EQ(skills::action_on(76, 2, none, false, 0, 0, 0, roll).first, 102u);
    EXPECT_EQ(skills::sound(30), "Sound/sKnightDefense.wav");
    // A skill without a sound of its own falls back to the common magic sound.
    EXPECT_EQ(skills::sound(999), "Sound/sMagic.wav");
}
}  // namespace
