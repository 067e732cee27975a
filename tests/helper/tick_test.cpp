// The helper tick: its 0.2 s clock, death and map checks, potions, the safe zone, the moved
// home of VORN_HELPER_HOME, repairs once a minute, the trade pause and the walk home; and the
// map tests of negative tiles.
#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "helper/geometry.hpp"
#include "helper/tick.hpp"
#include "helper_app.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper/logged.hpp"

namespace helper_test {
namespace {

using input::KeyCode;

// Fixture for the tests below. They start the helper with run(), alter the hero, the settings or a
// resource by hand, let the helper work with tick(n), where ten ticks are two seconds, and then
// read its state, the chat or the packets from sent(). Loops over cases press Z at the end to stop
// the helper, so that the next run() starts it again.
class Tick : public HelperApp {};

// 30 frames of 40 ms are 1.2 s. If the excess over 0.2 s were carried along, about six runs would
// fit; with the clock set back to zero after a run at 0.24 s, there are 30 / 6 = 5.
TEST_F(Tick, RunsAtMostEveryFifthOfASecond) {
    run();
    int runs = 0;
    for (int i = 0; i < 30; ++i) {
        // second_clock tells whether the helper ran in this frame: a run moves it on by TICK_SECS
        // and wraps it at one second, so its value differs after every run.
        const float before = h().second_clock;
        frame();
        runs += h().second_clock != before;
    }
    EXPECT_EQ(runs, 5) << "30 frames of 40 ms: a run every sixth, the excess over 0.2 s dropped";
    // A step of 500 ms spans two whole periods of 0.2 s. The helper must still run only once in
    // such a frame, with no run made up later.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(500)));
    frame();  // the new step takes effect
    const float at = h().second_clock;
    frame();
    EXPECT_EQ(h().tick_clock, 0.0f) << "the excess is dropped";
    EXPECT_NEAR(h().second_clock, std::fmod(at + helper::TICK_SECS, 1.0f), 1e-5f) << "once, not twice";
    EXPECT_TRUE(hero_().helper_drives);
}

TEST_F(Tick, HealingPotionsAtThePotionLevel) {
    carry(20, 14, 3, 5);
    struct Case {
        std::uint32_t life, max;
        bool drinks;
    };
    // The bound is inclusive: 40 of 100 drinks, 41 doesn't. With 0 of 0 a plain "life at or under
    // 40 %" would hold too, so a maximum of zero has to be ruled out separately.
    const Case cases[] = {{41, 100, false}, {40, 100, true}, {0, 0, false}};
    for (const Case& c : cases) {
        run();
        res<hud::Stats>().life = c.life;
        res<hud::Stats>().max_life = c.max;
        drinks_rested();
        tick();
        const auto out = sent();
        // The fourth byte is the slot used, here 20, where carry() put the potion. The size is
        // checked first because shorter packets may be in the list.
        const bool drank = std::ranges::any_of(out, [](const Bytes& b) { return b.size() > 3 && b[2] == 0x26 && b[3] == 20; });
        EXPECT_EQ(drank, c.drinks) << c.life << " of " << c.max;
        key(KeyCode::KeyZ);
        (void)sent();
    }
}

// Both stops are tested in one run of the app. sent() gives just the packets since it was last
// emptied, so a single STOP is expected each time, while the chat keeps both lines and counts 2.
TEST_F(Tick, DeathAndAnotherMapStopTheHelper) {
    run();
    hero_().dead = true;
    tick();
    EXPECT_FALSE(h().running);
    EXPECT_EQ(sent(), std::vector<Bytes>{STOP});
    hero_().dead = false;
    run();
    res<world::Map>().number = 3;
    // Three ticks rather than one, to show that a stopped helper doesn't send STOP or write to the
    // chat again.
    tick(3);
    EXPECT_FALSE(h().running);
    EXPECT_EQ(sent(), std::vector<Bytes>{STOP});
    EXPECT_EQ(std::ranges::count(chat(), std::string("Kessa Helper stopped.")), 2) << "once each";
}

TEST_F(Tick, OnASafeTileOnlyThePotionsGoOn) {
    carry(20, 14, 3, 5);
    hero_().tile = {40, 40};
    run();
    // A monster this near gives the helper something to attack, so an empty attack and aim show
    // that it holds back because of the hero's tile and not for want of a target.
    actor(monster(0x0101, {41, 43}));  // a step off town
    // 30 lies below the level of 40 at which the potion is drunk.
    res<hud::Stats>().life = 30;
    drinks_rested();
    tick(3);
    EXPECT_FALSE(hero_().attack) << "the helper idles in town";
    EXPECT_FALSE(res<skills::Skills>().aim);
    const auto out = sent();
    EXPECT_TRUE(std::ranges::any_of(out, [](const Bytes& b) { return b.size() > 2 && b[2] == 0x26; })) << "but drinks";
}

TEST_F(Tick, TheDeveloperHomeMovesOnceItsTimeHasCome) {
    env::Scoped home("VORN_HELPER_HOME", "2.5 120,130");
    run();
    // The move is due at 2.5 s. Ten ticks reach about 2 s and leave the home alone; the next five
    // reach about 3 s and move it.
    tick(10);  // two seconds and the start's
    EXPECT_EQ(h().home, (player::Tile{100, 100}));
    tick(5);
    EXPECT_EQ(h().home, (player::Tile{120, 130}));
    // Setting the home back by hand shows whether the move is repeated: the time is still past 2.5
    // s, yet the home must stay.
    h().home = {100, 100};
    tick(5);
    EXPECT_EQ(h().home, (player::Tile{100, 100})) << "once";
}

TEST_F(Tick, WornGearIsMendedOrItsCostSaidOnceAMinute) {
    support::ScopedLogLevel debug(engine::log::Level::debug);
    support::LogCapture log;
    setup().config.repair = true;
    carry(2, 7, 0, 3);  // a Bronze Helm at 3 of its 34
    // Without zen the repair can't be paid, so the helper logs the slot, its durability and the
    // maximum instead. Ten ticks give one line, since the attempt itself marks the slot as tried.
    res<hud::Stats>().zen = 0;
    run();
    tick(10);
    EXPECT_EQ(log.count(logged::helper::NEEDS_REPAIR, 2, 3, 34), 1);
    res<hud::Stats>().zen = 1000000;
    tick(10);
    EXPECT_TRUE(sent().empty()) << "the slot waits a minute like a mended one";
    // Emptying repair_tried stands for the minute going by. The next tick then sends the repair of
    // slot 2, the fourth byte of the packet.
    h().repair_tried.clear();
    tick();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0x34, 0x02, 0x01}}));
}

// What is mended: durability at half or under (a Bronze Helm's 34: 17 is half, 12 between a
// third and half), only with the switch on, and not the kinds some slots leave alone.
TEST_F(Tick, GearAtHalfItsDurabilityOrUnderIsMended) {
    struct Case {
        const char* what;
        bool repair;
        std::uint8_t slot, group;
        std::uint16_t number;
        std::uint8_t durability;
        bool mended;
    };
    // Half is inclusive: 17 of 34 is mended, 18 is not. Ammunition is left alone by hand: arrows
    // in slot 0 and bolts in slot 1 are skipped, but the same bolts in slot 0 are mended like a
    // weapon. Slot 8 is skipped even at durability 1.
    const Case cases[] = {
        {"a helm at 3 of 34", true, 2, 7, 0, 3, true},
        {"between a third and half", true, 2, 7, 0, 12, true},
        {"at half", true, 2, 7, 0, 17, true},
        {"one over half", true, 2, 7, 0, 18, false},
        {"repair off", false, 2, 7, 0, 3, false},
        {"arrows in the right hand", true, 0, 4, 15, 1, false},
        {"bolts in the left hand", true, 1, 4, 7, 1, false},
        {"bolts in the right hand are a weapon", true, 0, 4, 7, 1, true},
        {"slot 8", true, 8, 7, 0, 1, false},
    };
    for (const Case& c : cases) {
        setup().config.repair = c.repair;
        // Items and tried slots are both cleared because most cases use slot 2. A slot still
        // marked from the case before would wait out its minute, and the next helm would seem not
        // to need mending.
        res<inventory::Inventory>().items.clear();
        h().repair_tried.clear();
        carry(c.slot, c.group, c.number, c.durability);
        run();
        tick();
        const Bytes mend{0xC1, 0x05, 0x34, c.slot, 0x01};
        // Counts this exact packet, so anything else the helper sends in the same tick doesn't
        // matter, and a repair sent twice would fail.
        EXPECT_EQ(std::ranges::count(sent(), mend), c.mended ? 1 : 0) << c.what;
        key(KeyCode::KeyZ);
        (void)sent();
    }
}

TEST_F(Tick, ATradeHoldsTheHelperAndStopsTheHero) {
    run();
    // A path and a target are set by hand so that the tick has something to clear; the trade must
    // drop both, not just keep the helper from choosing new ones.
    hero_().path = {{101, 100}};
    hero_().attack = 0x0101;
    res<trade::Trade>().active = true;
    tick();
    EXPECT_TRUE(h().in_trade);
    EXPECT_TRUE(hero_().path.empty());
    EXPECT_FALSE(hero_().attack);
    res<trade::Trade>().active = false;
    tick();
    EXPECT_FALSE(h().in_trade);
}

TEST_F(Tick, AwayTooLongTheHeroWalksHome) {
    // Two seconds away are allowed. The hero is moved only after run(), so the home stays at {100,
    // 100}, and 20 ticks go well past the limit.
    setup().config.home_after = 2;
    run();
    hero_().tile = {110, 100};
    tick(20);  // 4 seconds away
    EXPECT_TRUE(h().returning);
    ASSERT_FALSE(hero_().path.empty());
    EXPECT_EQ(hero_().goal, std::optional(player::Tile{100, 100}));
    // The arrival is played by hand: no path left and the hero one tile from home. That is near
    // enough to end the return and to set the time away back to zero.
    hero_().path.clear();
    hero_().tile = {101, 100};
    tick();
    EXPECT_FALSE(h().returning) << "home within a tile";
    EXPECT_EQ(h().away, 0u);
}

TEST_F(Tick, IdleAwayFromHomeItWalksBackAfterThreeSeconds) {
    setup().config.home = false;  // not the timed walk home
    run();
    hero_().tile = {104, 100};
    // The limit lies between the two checks: ten ticks are 2 s and start nothing, twenty are 4 s
    // and the hero has a path to the home tile.
    tick(10);
    EXPECT_TRUE(hero_().path.empty()) << "two seconds idle";
    tick(10);
    EXPECT_FALSE(hero_().path.empty());
    EXPECT_EQ(hero_().goal, std::optional(player::Tile{100, 100}));
}

// A walk is noticed by comparing the hero's tile with that of the run before. The first run has
// none to compare with; taking {0, 0} for it would count a walk that never happened and log it as
// the start.
TEST_F(Tick, TheFirstRunKnowsNoEarlierTileAndAWalkStartsWhereTheHeroStands) {
    support::LogCapture log;
    hero_().tile = {104, 100};
    run();
    tick();
    EXPECT_EQ(h().walks, 0u) << "standing still at the first run is no walk";
    EXPECT_EQ(log.count(logged::helper::WALK_FROM, "(0, 0)"), 0);
    hero_().tile = {105, 100};
    tick();
    EXPECT_EQ(log.count(logged::helper::WALK_FROM, "(104, 100)"), 1);
}

// The player's pause lasts its time, and past it while the hero still walks or stands in town.
TEST_F(Tick, APauseEndsOnlyOnceItsTimeIsOverTheWalkDoneAndTheHeroOutOfTown) {
    struct Case {
        const char* what;
        float left;  // seconds of the pause still to come
        bool walking, in_town, resumes;
    };
    // The first case meets all three conditions and resumes. Each of the others breaks exactly
    // one, so a failure points to the condition that was ignored.
    const Case cases[] = {
        {"over, standing, out of town", -0.1f, false, false, true},
        {"a second to come", 1.0f, false, false, false},
        {"over, still walking", -0.1f, true, false, false},
        {"over, in town", -0.1f, false, true, false},
    };
    for (const Case& c : cases) {
        hero_().tile = c.in_town ? player::Tile{40, 40} : player::Tile{100, 100};
        run();
        tick();
        h().paused = true;
        // paused_until is a moment on the app's clock, not a length, so the case's seconds are
        // added to the time elapsed; -0.1 puts the end just behind it.
        h().paused_until = res<engine::time::Time<>>().elapsed_secs() + c.left;
        if (c.walking) hero_().path = {{101, 100}, {102, 100}, {103, 100}};
        tick();
        EXPECT_EQ(!h().paused, c.resumes) << c.what;
        // A path left over would make the next case count as walking and hide its own condition.
        hero_().path.clear();
        key(KeyCode::KeyZ);
        (void)sent();
    }
}

TEST_F(Tick, AtThePausesEndTheHomeMovesToTheHeroUnlessTheTimedWalkHomeKeepsIt) {
    struct Case {
        bool walk_home;
        player::Tile home;
    };
    // The hero ends the pause 10 tiles from the start. With the timed walk home on, the home stays
    // at {100, 100}; with it off, the home becomes {110, 100}, where the hero now stands.
    for (const Case& c : {Case{true, {100, 100}}, Case{false, {110, 100}}}) {
        setup().config.home = c.walk_home;
        run();
        tick();
        h().paused = true;
        h().paused_until = 0;  // over
        hero_().tile = {110, 100};
        tick();
        EXPECT_FALSE(h().paused) << c.walk_home;
        EXPECT_EQ((player::Tile{h().home.x, h().home.y}), c.home) << "timed walk home " << c.walk_home;
        key(KeyCode::KeyZ);
        (void)sent();
        // Back to the starting tile, so that in the second case the hero is again moved off it
        // during the pause.
        hero_().tile = {100, 100};
    }
}

TEST(Map, NegativeTilesAreOffTheGrid) {
    world::Map map;
    map.terrain.attr.assign(256 * 256, 1);
    struct Case {
        std::int32_t x, y;
        bool safe;
    };
    // The table is read by y * 256 + x, so a check of the index alone isn't enough: {-256, 1}
    // gives 0 and {256, 0} gives 256, both inside the table but on other tiles. x and y must each
    // lie in 0 to 255.
    const Case cases[] = {{0, 0, true}, {255, 255, true}, {-1, 0, false}, {0, -1, false}, {-256, 1, false}, {256, 0, false},
                          {3, 256, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(helper::safe(map, {c.x, c.y}), c.safe) << c.x << "," << c.y;
        EXPECT_EQ(helper::attr(map, c.x, c.y).has_value(), c.safe);
    }
    // With 100 entries left, tile {0, 1} is on the grid but its index 256 is past the end, so the
    // table's real size has to be checked too.
    map.terrain.attr.resize(100);
    EXPECT_FALSE(helper::safe(map, {0, 1})) << "past a short table";
}

TEST(HomeMove, TheDevelopersValue) {
    struct Case {
        std::string_view v;
        std::optional<double> at;
        std::optional<player::Tile> to;
    };
    // The value is seconds, a space, then a tile. Without readable seconds or without a second
    // part there is no result at all; a tile that can't be read keeps the seconds and leaves the
    // target empty.
    const Case cases[] = {{"30 120,130", 30, player::Tile{120, 130}},
                          {"2.5  7 , 9", 2.5, player::Tile{7, 9}},  // both parts trimmed
                          {"x 1,2", std::nullopt, std::nullopt},
                          {"30", std::nullopt, std::nullopt},
                          {"30 a,2", 30, std::nullopt}};
    for (const Case& c : cases) {
        const auto m = helper::home_move_from(c.v);
        EXPECT_EQ(m.has_value(), c.at.has_value()) << c.v;
        // Both are tested before they are read, so a mismatch is reported by the check above
        // instead of reading an empty optional.
        if (m && c.at) {
            EXPECT_EQ(m->at, *c.at) << c.v;
            EXPECT_EQ(m->to, c.to) << c.v;
        }
    }
}

}  // namespace
}  // namespace helper_test
