// Roaming, following and gathering: the roam area's flood fill and its rebuilds, the start and
// end of following, the gather waves' states, the densest loose monster, and the tick walking
// after the party leader and roaming when nothing is in range.
#include <gtest/gtest.h>

#include "helper/geometry.hpp"
#include "helper/moves.hpp"
#include "helper_app.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper/logged.hpp"

namespace helper_test {
namespace {

using helper::Tile;

// Checks the helper's movement decisions in two ways: pure functions called on hand-built inputs,
// and whole ticks of the fixture's app, after which the hero's path, goal and wave state are read
// back. The map built here has all 65536 attributes at zero, so the area cases add their own
// obstacles. In the fixture cases the settings come first, then party and actors, then the run and
// its tick, because a tick acts on what is there when it runs. The cases that read the hero's path
// switch the home setting off beforehand.
world::Map open_map() {
    world::Map m;
    m.terrain.attr.assign(256 * 256, 0);
    return m;
}

TEST(AreaRound, NeverCrossesAnAttributeTile) {
    world::Map m = open_map();
    // The index is x + 256 * y, so this fills column 110 from the top row to the bottom one. A gap
    // within 20 steps would let the fill go round and reach (111, 100).
    for (int y = 0; y < 256; ++y) m.terrain.attr[std::size_t(110 + 256 * y)] = 4;  // a wall of no-move tiles
    m.terrain.attr[std::size_t(105 + 256 * 100)] = 1;                                // one safe tile
    const helper::Area a = helper::area_round(1, {100, 100}, 20, m);
    EXPECT_TRUE(a.has(100, 100));
    // It lies in the same row as the blocked (105, 100), so the fill has to go round that tile,
    // and the detour still fits in the 20 steps.
    EXPECT_TRUE(a.has(109, 100));
    EXPECT_FALSE(a.has(110, 100));
    EXPECT_FALSE(a.has(111, 100)) << "nothing beyond the wall";
    EXPECT_FALSE(a.has(105, 100)) << "the safe tile";
    EXPECT_TRUE(a.has(100, 80)) << "20 steps";
    EXPECT_FALSE(a.has(100, 79));
    EXPECT_FALSE(a.has(-1, 100));
    const helper::Area edge = helper::area_round(1, {0, 0}, 3, m);
    // Sixteen holds only if a diagonal move costs one step: (3, 3) is three diagonal steps from
    // the corner but six straight ones. Straight moves alone would give 10 tiles.
    EXPECT_EQ(std::ranges::count(*edge.cells, true), 16) << "the corner: 4 x 4 tiles, none off the grid";
}

TEST(Follow, StartsNearHomeAndEndsOnAJump) {
    party::Party party;
    party.members = {party::Member{.name = "Ayla"}, party::Member{.name = "Rosk"}};
    // The leader stands one tile past the reach and there is no earlier state, so the first call
    // can only decline to begin. The same struct is then changed step by step.
    helper::FollowIn in{true, &party, "Ayla", Tile{110, 100}, std::nullopt, {100, 100}, {100, 100}, 9, std::nullopt};
    EXPECT_FALSE(helper::follow(in)) << "10 tiles from home with a reach of 9";
    in.seen = Tile{105, 100};
    const auto on = helper::follow(in);
    ASSERT_TRUE(on);
    EXPECT_FALSE(on->walk) << "the aim is where the leader stands";
    EXPECT_EQ(on->leader, (Tile{105, 100}));
    // Feeding the state back turns the next calls from a start into a continuation: the leader's
    // move is measured from the tile stored here.
    in.last = on;
    in.seen = Tile{108, 100};
    const auto walked = helper::follow(in);
    ASSERT_TRUE(walked) << "3 tiles is a walk";
    EXPECT_TRUE(walked->walk) << "the aim lies 3 behind the leader";
    // `walked` was not stored, so the last tile is still (105, 100). This is a move of 4 tiles,
    // not of 1 from (108, 100).
    in.seen = Tile{109, 100};
    EXPECT_FALSE(helper::follow(in)) << "4 tiles is a teleport";
    in.seen.reset();
    // This is 15 tiles from the last stored tile and following still goes on, so the teleport
    // limit does not apply to a position taken from the list.
    in.listed = Tile{120, 100};
    const auto listed = helper::follow(in);
    ASSERT_TRUE(listed) << "out of sight, by the party list";
    EXPECT_FALSE(listed->seen);
    in.on = false;
    EXPECT_FALSE(helper::follow(in));
    // Rosk goes and Ayla stays, so the name still matches a member. The null result comes from the
    // size of the party.
    party.members.pop_back();
    EXPECT_EQ(helper::follow_target(party, "Ayla"), nullptr) << "a party of one";
}

TEST(Wave, TheStatesOfAGatherWave) {
    using W = helper::WaveOut;
    // The expected triple is the next state, the time that state counts from, and an action: by
    // the labels 1 pulls, 2 goes home, 3 holds and 4 casts. A wave that ends keeps its old time,
    // as in {0, 10, 0}.
    struct Case {
        std::uint32_t state;
        helper::WaveIn in;
        float since;
        W out;
        const char* what;
    };
    const auto in = [](std::uint32_t near, std::uint32_t loose, std::uint32_t target, float now) {
        helper::WaveIn w;
        w.near = near, w.loose = loose, w.target = target, w.now = now;
        return w;
    };
    helper::WaveIn danger = in(4, 0, 4, 10);
    danger.danger = true;
    helper::WaveIn turned = in(2, 1, 3, 15);
    turned.turned = true;
    helper::WaveIn reached = in(2, 1, 3, 15);
    reached.reached = true;
    helper::WaveIn home = in(2, 0, 2, 30);
    home.at_home = true;
    // Times are compared as now minus since. 22.5 - 10 = 12.5 s is past the 12 s of pulling with
    // nobody near, 21 - 10 = 11 s is not, and 31 - 10 = 21 s is past the 20 s allowed for the way
    // home.
    const Case cases[] = {
        {0, in(2, 2, 4, 10), 0, {1, 10, 1}, "two near, two loose, stack 5: pull"},
        {0, in(4, 0, 4, 10), 0, {0, 0, 4}, "four near and none loose: cast at once"},
        {0, in(1, 1, 2, 10), 0, {0, 0, 0}, "too few"},
        {0, danger, 0, {0, 0, 0}, "danger"},
        {1, in(0, 2, 2, 22.5f), 10, {2, 22.5f, 2}, "nobody followed for 12 s: back home"},
        {1, in(0, 2, 2, 21), 10, {1, 10, 1}, "still pulling"},
        {1, reached, 10, {1, 10, 3}, "at the spot: hold"},
        {1, turned, 10, {2, 15, 2}, "one turned"},
        {1, in(2, 0, 2, 12), 10, {0, 10, 0}, "nothing left to pull"},
        {2, home, 10, {3, 30, 3}, "home: hold"},
        {2, in(0, 0, 2, 31), 10, {0, 10, 0}, "20 s away from home: dropped"},
        {3, in(3, 0, 3, 12), 10, {0, 10, 4}, "a full stack"},
        {3, in(1, 0, 3, 18), 10, {0, 10, 0}, "8 s held with one"},
        {3, in(2, 0, 3, 12), 10, {3, 10, 3}, "holding"},
    };
    for (const Case& k : cases) EXPECT_EQ(helper::wave(k.state, k.in, k.since), k.out) << k.what;
}

TEST(Cluster, TheDensestLooseMonsterTiesGoNearer) {
    // Two loose groups on one line from (100, 100): a pair at 10 and 11 tiles, a trio at 20 to 22.
    // The trio wins although it is farther, so density ranks above distance.
    const std::vector<std::pair<std::uint16_t, Tile>> ms = {
        {1, {110, 100}}, {2, {111, 100}}, {3, {120, 100}}, {4, {121, 100}}, {5, {122, 100}}};
    EXPECT_EQ(helper::cluster(ms, {100, 100}), (Tile{120, 100})) << "three together, the nearest of them";
    EXPECT_EQ(helper::aim({ms.begin(), ms.begin() + 2}, {100, 100}), 1) << "a tie: the nearer";
    // Both are alone and 10 tiles off, so neither density nor distance decides and the order of
    // the list does.
    EXPECT_EQ(helper::aim({{1, {110, 100}}, {2, {90, 100}}}, {100, 100}), 2) << "equal: the later entry";
    EXPECT_FALSE(helper::cluster({}, {100, 100}));
    EXPECT_TRUE(helper::near_stranger({{100, 100}}, {{103, 100}}));
    EXPECT_FALSE(helper::near_stranger({{100, 100}}, {{104, 100}}));
}

class Moves : public HelperApp {};

TEST_F(Moves, TheHelperWalksAfterThePartyLeaderAndSaysSo) {
    support::ScopedLogLevel debug(engine::log::Level::debug);
    support::LogCapture log;
    setup().config.follow = true;
    setup().config.home = false;
    // The order counts: Rosk stands first and is the one followed.
    res<party::Party>().members = {party::Member{.name = "Rosk"}, party::Member{.name = "Ayla"}};
    const Entity rosk = player(0x0040, "Rosk", {106, 100});
    run();
    tick();
    EXPECT_EQ(log.count(logged::helper::FOLLOW_ON, "Rosk", "(106, 100)"), 1);
    EXPECT_EQ(chat().back(), "Following Rosk.");
    ASSERT_FALSE(hero_().path.empty());
    EXPECT_EQ(hero_().goal, (Tile{106, 100}));
    EXPECT_EQ(h().home, (Tile{106, 100})) << "home follows the leader";
    w().get_mut<actors::Actor>(rosk)->tile = {109, 100};
    // Emptied by hand as if the walk had ended, so the goal checked below is the one the next tick
    // sets.
    hero_().path.clear();
    tick();
    ASSERT_TRUE(h().follow_state);
    EXPECT_TRUE(h().follow_state->walk) << "the leader walked 3 tiles on";
    EXPECT_EQ(hero_().goal, (Tile{109, 100}));
    // From 109 to 113 is 4 tiles, one more than a walk, so the state is dropped and the chat says
    // why.
    w().get_mut<actors::Actor>(rosk)->tile = {113, 100};
    hero_().path.clear();
    tick();
    EXPECT_FALSE(h().follow_state);
    EXPECT_EQ(chat().back(), "Rosk teleported away: the helper hunts here.");
}

TEST_F(Moves, FollowWithoutAPartySaysSoOnce) {
    setup().config.follow = true;
    run();
    tick(3);
    EXPECT_EQ(std::ranges::count(chat(), std::string("Follow needs a party: the helper hunts here.")), 1);
}

TEST_F(Moves, RoamingWalksOutWithinTheArea) {
    setup().config.roam = true;
    setup().config.home = false;
    run();
    tick();
    ASSERT_TRUE(h().area);
    // The untouched size of 2 gives 20 steps and size 3 below gives 30, ten steps to a unit.
    EXPECT_EQ(h().area->steps, 20);
    EXPECT_FALSE(hero_().path.empty()) << "nothing in range: roam";
    for (Tile t : hero_().path) EXPECT_TRUE(h().area->has(t.x, t.y));
    const Tile centre = h().area->centre;
    // The hero leaves the centre first. Standing on it, a rebuild round the hero would look the
    // same as one round the old centre.
    hero_().tile = {104, 100};
    setup().config.roam_size = 3;
    tick();
    EXPECT_EQ(h().area->centre, centre) << "a new size grows round the old centre";
    EXPECT_EQ(h().area->steps, 30);
}

TEST_F(Moves, TheSupportModeStaysWithTheParty) {
    helper::Config& c = setup().config;
    c.party_buff = c.ee = true;
    c.home = false;
    c.heal = false;
    res<party::Party>().members = {party::Member{.name = "Ayla"}, party::Member{.name = "Rosk"}};
    player(0x0040, "Rosk", {106, 100});
    run();
    tick();
    ASSERT_FALSE(hero_().path.empty()) << "5 tiles or more from the nearest member: back to him";
    EXPECT_LE(helper::dist(hero_().path.back(), {106, 100}), 1);
}

TEST_F(Moves, AGatherWavePullsWhenTheStackIsShort) {
    helper::Config& c = setup().config;
    c.gather = true;
    c.home = false;
    c.skills = {9, 0, 0};  // an area skill
    c.stack = 5;
    knows({9});
    // From the hero at (100, 100) these stand 1, 2, 6 and 7 tiles off, which makes two near and
    // two loose with the stack of 5 still short.
    for (auto [id, t] : {std::pair<std::uint16_t, Tile>{0x0101, {101, 100}}, {0x0102, {100, 102}},
                         {0x0103, {106, 100}}, {0x0104, {107, 101}}})
        actor(monster(id, t));
    run();
    tick();
    EXPECT_EQ(h().wave, 1u) << "two near, two loose: pull";
    ASSERT_FALSE(hero_().path.empty());
    EXPECT_LE(helper::dist(hero_().path.back(), {106, 100}), 3) << "out toward the loose pair";
}

}  // namespace
}  // namespace helper_test
