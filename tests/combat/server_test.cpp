// The server's combat events: answers release the held pacing, hits are kept for the arrows
// and reset the swing watch, struck characters play their hurt action, the hero's death and
// return set and clear his dead flag, and the PK frames set the players' levels.
#include <gtest/gtest.h>

#include "combat/server.hpp"
#include "combat_app.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/combat/logged.hpp"

namespace {

using namespace logged::combat;

using namespace combat_test;
using net::Event;

TEST(PkFrame, ReadsTheThreeFramesAndSkipsTheRest) {
    Bytes c2_45(24, 0);
    // Bytes 1 and 2, the length of a C2 frame, stay zero: pk_frame goes by the size of the span it
    // is given. The id is 0x8123 with its top bit dropped, 0x0123, and the level is the low half
    // of the last byte, 0x36, so 6.
    c2_45[0] = 0xC2, c2_45[3] = 0x45, c2_45[4] = 1, c2_45[5] = 0x81, c2_45[6] = 0x23, c2_45[23] = 0x36;
    Bytes c2_45_none = c2_45;
    c2_45_none[4] = 0;
    Bytes c2_12(11, 0);
    // Here the low byte of the id comes first: 0x34 and 0x92 make 0x9234, and without the top bit
    // 0x1234.
    c2_12[0] = 0xC2, c2_12[3] = 0x12, c2_12[4] = 0x34, c2_12[5] = 0x92, c2_12[10] = 0x55;
    struct Row {
        const char* what;
        Bytes frame;
        std::optional<combat::PkLevel> want;
    };
    // In the F3 08 rows the id has its high byte first, so 0x80 0x42 reads as 0x42 once the top
    // bit is gone. The bytes 0x02 0x00 give 512, the hero's own id, which is skipped. The C2 45
    // frame cut by one byte loses the very byte that holds its level.
    const Row rows[] = {
        {"C1 F3 08", {0xC1, 0x07, 0xF3, 0x08, 0x80, 0x42, 6}, combat::PkLevel{0x42, 6}},
        {"C3 F3 08", {0xC3, 0x07, 0xF3, 0x08, 0x00, 0x43, 4}, combat::PkLevel{0x43, 4}},
        {"C1 F3 08 too short", {0xC1, 0x06, 0xF3, 0x08, 0x00, 0x42}, std::nullopt},
        {"C1 F3 08 of the hero", {0xC1, 0x07, 0xF3, 0x08, 0x02, 0x00, 6}, std::nullopt},
        {"C2 45, its first record", c2_45, combat::PkLevel{0x0123, 6}},
        {"C2 45 with no record", c2_45_none, std::nullopt},
        {"C2 45 too short", Bytes(c2_45.begin(), c2_45.end() - 1), std::nullopt},
        {"C2 12, its id little-endian", c2_12, combat::PkLevel{0x1234, 5}},
        {"another head code", {0xC1, 0x07, 0xF3, 0x09, 0x00, 0x42, 6}, std::nullopt},
        {"three bytes", {0xC1, 0x03, 0xF3}, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(combat::pk_frame(r.frame), r.want) << r.what;
}

// A Hurt is the action to play and its speed; an empty result leaves the current action running.
// For players the pet slot chooses the action, and with the horn the hands do too: 106 when empty,
// 107 when both are full.
TEST(Hurt, ThePetSlotAndTheActionDecide) {
    net::WornSet plain{}, horse{}, horn{}, horn_both{}, fairy{};
    horse[player::PET] = net::Worn{2, 13};
    horn[player::PET] = net::Worn{37, 13};
    horn_both = horn;
    horn_both[player::RIGHT] = net::Worn{0, 0};
    horn_both[player::LEFT] = net::Worn{0, 6};
    fairy[player::PET] = net::Worn{0, 13};
    using H = std::optional<combat::Hurt>;
    struct Row {
        const char* what;
        net::WornSet look;
        bool mount_off;
        std::uint64_t current;
        H want;
    };
    const Row rows[] = {
        {"no pet", plain, false, 1, combat::Hurt{230, 10}},
        {"a pet that takes no hurt", horse, false, 1, std::nullopt},
        {"that pet with the mount off", horse, true, 1, combat::Hurt{230, 10}},
        {"the horn with empty hands", horn, false, 1, combat::Hurt{106, 10}},
        {"the horn with both hands full", horn_both, false, 1, combat::Hurt{107, 10}},
        {"another pet", fairy, false, 1, combat::Hurt{230, 10}},
        {"during action 72", plain, false, 72, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(combat::player_hurt(r.look, r.mount_off, r.current), r.want) << r.what;

    actors::Actor m;
    m.kind = 3;
    // The outer parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_EQ(combat::monster_hurt(m, 1), (H{combat::Hurt{5, 12.5f}}));
    EXPECT_EQ(combat::monster_hurt(m, 3), H{}) << "a monster in action 3 or 4 plays on";
    m.kind = 760;
    EXPECT_EQ(combat::monster_hurt(m, 8), H{});
    m.kind = 275;
    EXPECT_EQ(combat::monster_hurt(m, 1), H{});
    // The kind is still 275, which gave no hurt one line above. The player skeleton is asked about
    // first and brings the player's action 230.
    m.player_shaped = true;
    EXPECT_EQ(combat::monster_hurt(m, 1), (H{combat::Hurt{230, 10}})) << "a monster on the player skeleton";
}

// Both numbers are required; half a window, words or an unset value all give none, never a window
// with a default end.
TEST(StallWindow, ReadsTwoNumbers) {
    EXPECT_EQ(combat::stall_window("2,5.5"), (std::optional<std::pair<float, float>>{{2.0f, 5.5f}}));
    EXPECT_FALSE(combat::stall_window("2"));
    EXPECT_FALSE(combat::stall_window("a,b"));
    EXPECT_FALSE(combat::stall_window(std::nullopt));
}

using OnServer = CombatApp;

TEST_F(OnServer, HitsAreKeptTwoSecondsAndResetTheSwingWatch) {
    // Five swings without a hit on 7 are on record, so the count must be removed by the hit itself
    // and not by reaching the eighth swing.
    res<combat::Stuck>().swings[7] = 5;
    feed(Event{Event::Hit{7, 10, 0, 1}});
    feed(Event{Event::Hit{8, 10, 0, 1}});
    frame();
    auto& landed = res<combat::Landed>();
    EXPECT_EQ(landed.hits.size(), 2u) << "two hits in one frame, two entries";
    EXPECT_EQ(landed.times.size(), 2u);
    EXPECT_FALSE(res<combat::Stuck>().swings.contains(7));
    // A frame is 40 ms, so 50 of them are 2 s. The next one brings the first hits to 2.04 s, past
    // the time they are kept, while the hit on 9 is new.
    frame(50);  // 2 s on
    feed(Event{Event::Hit{9, 10, 0, 1}});
    frame();
    ASSERT_EQ(landed.hits.size(), 1u) << "the older ones are dropped";
    EXPECT_EQ(landed.hits[0].first, 9);
    // A hit without an id is one on the hero. It adds no entry, and the entry for 9 is still young
    // enough to stay.
    feed(Event{Event::Hit{std::nullopt, 10, 0, 1}});
    frame();
    EXPECT_EQ(landed.hits.size(), 1u) << "a hit on the hero is none of the arrows' business";
}

TEST_F(OnServer, OnlyAnswersToTheHeroReleaseHeldPacing) {
    // Sets the pacing up afresh before every row, since a releasing event empties it and would
    // make the next row pass or fail for the wrong reason.
    auto hold = [&] {
        auto& t = res<combat::Tokens>();
        t.sent = {0.5f, 0.6f};
        t.held_since = 0.6f;
        t.count = 2;
    };
    struct Row {
        const char* what;
        Event event;
        bool releases;
    };
    // The second field of SkillUsed and AreaSkill is the user, and 512 is the hero. The two
    // SkillUsed rows swap user and target, so a check that looked for 512 in either place would
    // fail. A hit on an object names no attacker and therefore releases whoever struck it.
    const Row rows[] = {
        {"a hit on any object", Event{Event::Hit{33, 0, 0, 0}}, true},
        {"a hit on the hero", Event{Event::Hit{std::nullopt, 5, 0, 0}}, false},
        {"the hero's skill", Event{Event::SkillUsed{20, 512, 33}}, true},
        {"another's skill", Event{Event::SkillUsed{20, 33, 512}}, false},
        {"the hero's area skill", Event{Event::AreaSkill{9, 512, 1, 2, 0}}, true},
    };
    for (const Row& r : rows) {
        hold();
        feed(r.event);
        frame();
        EXPECT_EQ(!res<combat::Tokens>().held_since, r.releases) << r.what;
        EXPECT_EQ(res<combat::Tokens>().sent.empty(), r.releases) << r.what;
    }
}

TEST_F(OnServer, StruckActorsPlayTheirHurtOnce) {
    const Entity bull = actor(monster(7, {51, 50}));
    assets::Animated dead_anim;
    actors::Actor corpse = monster(8, {52, 50});
    corpse.dead = true;
    const Entity body = actor(corpse, dead_anim);
    // The last field asks for a reaction and the second is the damage. An actor needs both to play
    // its hurt, so the first two hits each lack one of them and the third has the two.
    feed(Event{Event::Hit{7, 10, 0, 0}});
    frame();
    EXPECT_EQ(w().get<assets::Animated>(bull).action, 0u) << "no reaction asked";
    feed(Event{Event::Hit{7, 0, 0, 1}});
    frame();
    EXPECT_EQ(w().get<assets::Animated>(bull).action, 0u) << "no damage, no hurt";
    feed(Event{Event::Hit{7, 10, 0, 1}});
    feed(Event{Event::Hit{8, 10, 0, 1}});
    frame();
    const assets::Animated& a = w().get<assets::Animated>(bull);
    EXPECT_EQ(a.action, 5u);
    EXPECT_EQ(a.speed, 12.5f);
    EXPECT_FALSE(a.looping);
    EXPECT_EQ(w().get<assets::Animated>(body).action, 0u) << "the dead play nothing";
    // The hero is struck with the flag at 0, the same value that left the bull still, and he plays
    // his hurt all the same.
    feed(Event{Event::Hit{std::nullopt, 10, 0, 0}});
    frame();
    EXPECT_EQ(anim().action, 230u) << "the struck hero, whatever the flag";
}

TEST_F(OnServer, TheHerosDeathAndReturnSetAndClearHisDeadFlag) {
    // An attack and a path are under way, so that the death has something to clear; a dead hero
    // must not go on walking or striking.
    hero_().attack = 7;
    hero_().path = {player::Tile{51, 50}};
    // The first field is the one who died. The hero's 512 stands in the second here, and must not
    // be mistaken for the dead.
    feed(Event{Event::Death{33, 512}});
    frame();
    EXPECT_FALSE(hero_().dead) << "another's death changes nothing";
    feed(Event{Event::Death{std::nullopt, 33}});
    frame();
    EXPECT_TRUE(hero_().dead);
    EXPECT_FALSE(hero_().attack);
    EXPECT_TRUE(hero_().path.empty());
    EXPECT_EQ(anim().action, 231u);
    EXPECT_EQ(anim().speed, 11.25f);

    struct Row {
        const char* what;
        Event event;
        std::uint32_t life_before;
        bool still_dead;
    };
    // A life message revives him only when the HUD stood at zero and the new life is above it.
    // With 10 still shown, 50 does not count as a return, and 0 after 0 is no life. A respawn or
    // entering the world clears the flag whatever the HUD shows.
    const Row rows[] = {
        {"life while the HUD shows some", Event{Event::LifeMana{50, 0}}, 10, true},
        {"life back from zero", Event{Event::LifeMana{50, 0}}, 0, false},
        {"zero life", Event{Event::LifeMana{0, 0}}, 0, true},
        {"a respawn", Event{Event::Respawn{0, 10, 11}}, 10, false},
        {"entering the world", Event{Event::EnteredWorld{}}, 10, false},
    };
    for (const Row& r : rows) {
        // Each row starts from a dead hero, as the row before may have revived him. The last row
        // must leave him alive, because the looping stance is checked after the loop.
        hero_().dead = true;
        res<hud::Stats>().life = r.life_before;
        feed(r.event);
        frame();
        EXPECT_EQ(hero_().dead, r.still_dead) << r.what;
    }
    EXPECT_TRUE(anim().looping) << "back in the world, the stance plays";
}

TEST_F(OnServer, AMapSwitchEmptiesTheSwingWatch) {
    res<combat::Stuck>().swings[7] = 3;
    // Expired bars are dropped in Stuck::swing, which this test does not call, so an empty list
    // here is the work of the map switch.
    res<combat::Stuck>().barred[8] = 99;
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_TRUE(res<combat::Stuck>().swings.empty());
    EXPECT_TRUE(res<combat::Stuck>().barred.empty());
}

TEST_F(OnServer, PkFramesSetLevelsAndNameMurderersOnce) {
    support::LogCapture log;
    // The hero's name reaches PkStates from the HUD; attackable compares it with a summon's owner
    // and with the names of players.
    res<hud::Stats>().name = "Ayla";
    // All five are read in order within one frame. The line is said on the step to 6 from another
    // level, so the repeated 6 and the fall to 5 are silent. The id 0x42 is logged as 66.
    for (std::uint8_t level : {3, 6, 6, 5, 6}) feed(Event{Event::Raw{{0xC1, 0x07, 0xF3, 0x08, 0x00, 0x42, level}}});
    frame();
    EXPECT_EQ(res<combat::PkStates>().levels.at(0x42), 6);
    EXPECT_EQ(log.count(MURDERER, 66, 6), 2) << "from 3 to 6, and from 5 to 6";
    EXPECT_EQ(res<combat::PkStates>().hero, "Ayla");
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_TRUE(res<combat::PkStates>().levels.contains(0x42)) << "kept over a map switch";
}

using ArenaApp = CombatApp;

TEST_F(ArenaApp, SaysTheHerosGroundOnceAndWhenHeLeavesTheArena) {
    support::LogCapture log;
    // Only the map's number is changed, with no switch message, and the ground is still reported.
    // Three frames on the same tile must give one line, not three.
    res<world::Map>().number = 6;
    frame(3);
    EXPECT_EQ(log.count(ARENA, "50,50", "free ground (players are targets without Ctrl)"), 1);
    hero_().tile = {50, 51};
    frame();
    EXPECT_TRUE(log.has(ARENA, "50,51", "a safe tile"));
    res<world::Map>().number = 0;
    // The switch frame itself must stay silent, so the line is looked for only afterwards. The two
    // frames that follow would say it twice if leaving were not remembered.
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_FALSE(log.has(OFF_ARENA)) << "the switch's own frame does nothing";
    frame(2);
    EXPECT_EQ(log.count(OFF_ARENA, 0), 1);
}

}  // namespace
