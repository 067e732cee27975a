// Casting the hero's aim: the requests by class, the refusals (mana, cooldown, safe zone,
// wrong aims, summons), the walk into range, Teleport's landing, the Nova charge and the
// wait for the hero.
#include "combat/pacing.hpp"
#include "logged.hpp"
#include "skills/cast.hpp"
#include "skills_app.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"

namespace skills_test {
namespace {

using SkillCast = SkillsApp;

// Expects exactly one request and hands it back for comparing. The static empty value gives a
// failed check something valid to refer to. Otherwise the result points into the given vector, so
// use it before that vector goes away.
const Bytes& only(const std::vector<Bytes>& sent) {
    static const Bytes none;
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? none : sent.front();
}

// In the request the skill and the target follow the code 0x19, two bytes each with the high byte
// first. The monster is two tiles away along x, and at 100 units a tile the hero faces (200, 0).
TEST_F(SkillCast, TargetInRangeSendsTheSkillAndPlaysTheCast) {
    actor(monster(FOE, {52, 50}));
    cast(1, Aim::monster(FOE));
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x07, 0x19, 0x00, 0x01, 0x01, 0x01}));
    EXPECT_EQ(sk().aim, std::nullopt) << "one aim, one request";
    EXPECT_FALSE(anim().looping);
    EXPECT_NE(anim().action, 1u);
    EXPECT_FLOAT_EQ(hero_().cast_lock, 0.3f);
    EXPECT_NEAR(w().resource<hud::Casting>().until, now() + 0.4f, 1e-4);
    EXPECT_EQ(hero_().face, glm::vec2(200, 0));
    const auto sounds = messages<audio::SfxAt>();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].path, "Sound/pHeartBeat.wav");
}

TEST_F(SkillCast, DefenseWithoutASpeedOfItsOwnPlaysAtItsRowsRate) {
    // Action 186 takes nothing from the attack or magic speed: 25 x the row's 0.32.
    w().resource<skills::SkillBook>().skills[18].name = "Defense";
    // Speeds other than zero, so that an action that did use them would miss the expected 8.
    stats().attack_speed = stats().magic_speed = 40;
    cast(18, Aim::me());
    EXPECT_EQ(anim().action, 186u);
    EXPECT_FLOAT_EQ(anim().speed, 8.0f);
}

// A request names its own skill and aim. When its aim equals the current one, its skill 3 replaces
// the skill 1 given to cast(); when it points at another monster, skill 1 goes out.
TEST_F(SkillCast, TheRequestsSkillGoesWhenItsAimIsTheAim) {
    actor(monster(FOE, {52, 50}));
    struct Case {
        Aim request_aim;
        std::uint8_t skill;
    } cases[] = {{Aim::monster(FOE), 3}, {Aim::monster(FOE + 1), 1}};
    for (const Case& c : cases) {
        // Puts back what the last cast changed, here the lock and the one-shot action, so the
        // second case starts from a free hero. The cooldowns are cleared below for the same
        // reason.
        w().resource<combat::Tokens>().answered();
        hero_().cast_lock = 0;
        anim().looping = true;
        sk().request = {3, c.request_aim};
        cast(1, Aim::monster(FOE));
        EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x07, 0x19, 0x00, c.skill, 0x01, 0x01}));
        sk().cool_until.clear();
    }
}

TEST_F(SkillCast, ManaAtTheCostCastsOnePointLessRefuses) {
    actor(monster(FOE, {52, 50}));
    struct Case {
        std::uint32_t mana;
        std::size_t sent;
    } cases[] = {{10, 1}, {9, 0}};
    for (const Case& c : cases) {
        stats().mana = c.mana;
        hero_().cast_lock = 0;
        anim().looping = true;
        cast(1, Aim::monster(FOE));
        EXPECT_EQ(sent().size(), c.sent) << "mana " << c.mana;
        EXPECT_EQ(sk().aim, std::nullopt);
    }
    // Holds because the refused case comes last in the table; after a cast the lock would be 0.3.
    EXPECT_FLOAT_EQ(hero_().cast_lock, 0.25f - 0.0f) << "a refusal holds the hero a moment";
}

// With a potion in the bag, too little mana is no refusal: the request sent is for the item in
// slot 12, and the skill and aim are kept in waiting for 2.5 s.
TEST_F(SkillCast, ShortOfManaDrinksAPotionAndWaits) {
    actor(monster(FOE, {52, 50}));
    w().resource<inventory::Inventory>().items[12] = support::item(14, 4, 0, 3);
    auto& drinks = w().resource<inventory::Drinks>();
    drinks.heal.since = drinks.mana.since = 10;  // nothing drunk lately
    stats().mana = 5;
    cast(1, Aim::monster(FOE));
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x06, 0x26, 12, 0x00, 0x00}));
    ASSERT_TRUE(sk().waiting);
    EXPECT_EQ(sk().waiting->skill, 1);
    EXPECT_EQ(sk().waiting->aim, Aim::monster(FOE));
    EXPECT_NEAR(sk().waiting->until, now() + 2.5f, 1e-4);
}

// The cooldown outranks the mana check. Mana and potion are as in the test before, where they led
// to a wait, yet here the aim is simply dropped.
TEST_F(SkillCast, ACoolingSkillRefusesWithoutAWait) {
    actor(monster(FOE, {52, 50}));
    w().resource<inventory::Inventory>().items[12] = support::item(14, 4, 0, 3);
    stats().mana = 5;
    sk().cool_until[1] = 1000;
    cast(1, Aim::monster(FOE));
    EXPECT_EQ(sk().waiting, std::nullopt);
    EXPECT_EQ(sk().aim, std::nullopt);
}

TEST_F(SkillCast, CooldownStartsAfterACast) {
    actor(monster(FOE, {52, 50}));
    cast(3, Aim::monster(FOE));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_NEAR(sk().cool_until.at(3), now() + 2.0f, 1e-4);
    // Freed by hand, so that neither the lock nor the unfinished action can be what stops the
    // second cast.
    hero_().cast_lock = 0;
    anim().looping = true;
    cast(3, Aim::monster(FOE));
    EXPECT_TRUE(sent().empty()) << "still cooling";
}

TEST_F(SkillCast, SafeZoneStopsSkillsAndSaysSoOnceIn3Seconds) {
    frame(80);  // the line waits 3 s from the start
    place_hero({50, 51});
    // Two attempts close together must leave a single line in the strip. The lock is cleared each
    // time because a refusal sets one too, and a locked hero would not get as far as the second
    // refusal.
    for (int i = 0; i < 2; ++i) {
        hero_().cast_lock = 0;
        cast(16, Aim::me());
    }
    EXPECT_TRUE(sent().empty());
    const auto& strip = w().resource<chat::ChatLog>().strip;
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip.back().text, "Skills can't be used in a safe zone.");
}

TEST_F(SkillCast, SafeZoneLetsSupportSkillsGoOnCastleEventMaps) {
    place_hero({50, 51});
    w().resource<world::Map>().number = 18;
    cast(16, Aim::me());
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x07, 0x19, 0x00, 0x10, 0x02, 0x00}));
    hero_().cast_lock = 0;
    anim().looping = true;
    // Added after the support skill has gone out, so map and tile are the same for both casts and
    // the kind of skill alone makes the difference.
    actor(monster(FOE, {51, 51}));
    cast(1, Aim::monster(FOE));
    EXPECT_TRUE(sent().empty()) << "an attack skill still refuses there";
}

TEST_F(SkillCast, SafeZoneLetsSupportSkillsGoOnExactlyTheEventMaps) {
    place_hero({50, 51});
    struct Case {
        std::uint16_t map;
        std::size_t sent;
    } cases[] = {{10, 0}, {11, 1}, {14, 1}, {17, 1}, {18, 1}, {23, 1}, {24, 0}, {51, 0}, {52, 1}, {53, 1}, {54, 0}};
    // The maps sit on both sides of the limits: 10 and 11, 23 and 24, 51 and 52, 53 and 54.
    for (const Case& c : cases) {
        w().resource<world::Map>().number = c.map;
        hero_().cast_lock = 0;
        anim().looping = true;
        cast(16, Aim::me());
        // Counts this map's request alone, not a running total.
        EXPECT_EQ(sent().size(), c.sent) << "Soul Barrier on a safe tile of map " << c.map;
    }
}

TEST_F(SkillCast, OutOfRangeWalksAndReachSkillsReachFurther) {
    actor(monster(FOE, {53, 51}));  // 3.16 tiles away
    cast(1, Aim::monster(FOE));     // range 3
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(sk().aim, Aim::monster(FOE)) << "the attempt goes on while walking";
    EXPECT_FALSE(hero_().path.empty());
    EXPECT_EQ(hero_().goal, (player::Tile{53, 51}));
    // Ends the walk of the first cast, so the second starts from a standing hero.
    hero_().path.clear();
    hero_().goal.reset();
    cast(19, Aim::monster(FOE));  // range 3 x 1.2
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x07, 0x19, 0x00, 19, 0x01, 0x01}));
    EXPECT_EQ(hero_().sword_moves, (std::deque<std::uint16_t>{FOE})) << "the sword skill moves us onto it";
}

// The hero is already beside the monster, so there is no path to walk, yet the diagonal of 1.41 is
// over the reach of 1. The goal and the aim stay set.
TEST_F(SkillCast, BesideTheTargetWithNowhereCloserTheHeroWaitsInsteadOfCasting) {
    w().resource<skills::SkillBook>().skills[1].range = 1;  // reach 1 tile, the diagonal is 1.41
    actor(monster(FOE, {51, 51}));
    cast(1, Aim::monster(FOE));
    EXPECT_TRUE(sent().empty()) << "out of reach, no request";
    EXPECT_EQ(sk().aim, Aim::monster(FOE)) << "the attempt waits";
    EXPECT_TRUE(hero_().path.empty());
    EXPECT_EQ(hero_().goal, (player::Tile{51, 51}));
    // At {51, 50} the distance is exactly 1. The frame that follows takes up the waiting aim
    // without another cast() call.
    w().get_mut<actors::Actor>(*res<actors::Actors>().try_get(FOE))->tile = {51, 50};
    frame();
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x07, 0x19, 0x00, 0x01, 0x01, 0x01})) << "it stepped into reach";
}

TEST_F(SkillCast, ACastBlendsItsActionInAndOnlyPiercingTrailsTheBlade) {
    w().resource<skills::SkillBook>().skills[52].name = "Piercing";
    w().resource<skills::SkillBook>().skills[52].range = 6;
    auto& inv = res<inventory::Inventory>();
    inv.items[1] = support::item(4, 0);        // a bow in the left hand
    inv.items[0] = support::item(4, 15, 0, 50);  // arrows in the right
    actor(monster(FOE, {52, 50}));
    struct Case {
        std::uint16_t skill;
        bool trail;
    } cases[] = {{52, true}, {1, false}};
    for (const Case& c : cases) {
        res<combat::Tokens>().answered();
        hero_().cast_lock = 0;
        anim().looping = true;
        // Set to the opposite of what is expected, so the check passes only if the cast itself
        // writes it. The blend time starts at 0 for the same reason.
        anim().trail = !c.trail;
        anim().blend_time = 0;
        cast(c.skill, Aim::monster(FOE));
        EXPECT_EQ(sent().size(), 1u) << c.skill;
        EXPECT_EQ(anim().trail, c.trail) << c.skill;
        EXPECT_FLOAT_EQ(anim().blend_time, 3.2f) << c.skill;
        EXPECT_TRUE(anim().previous) << c.skill;
    }
}

// The expected count is 1 within 3 tiles, which is the target itself. The second actor stands one
// tile from it and has a monster's number, but is no fighter; counting by number would give 2.
TEST_F(SkillCast, TheCastCountsMonstersAroundItsTargetNotNpcs) {
    support::LogCapture log;
    actor(monster(FOE, {52, 50}));
    actors::Actor npc = monster(FOE + 1, {52, 51});  // a monster number, but no monster
    npc.fighter = false;
    npc.name = "Guard";
    actor(npc);
    cast(1, Aim::monster(FOE));
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_TRUE(log.has(logged::skills::MONSTERS_WITHIN, 1, 3));
}

// An aim at the ground is given up when out of reach, where a monster would be walked to. The
// second spot is two tiles away, but x 256 is over the 255 that a byte can hold.
TEST_F(SkillCast, AtSpotOutOfReachOrOffTheMapIsDropped) {
    cast(5, Aim::ground({70, 70}));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(sk().aim, std::nullopt);
    EXPECT_TRUE(hero_().path.empty());
    place_hero({254, 50});
    cast(5, Aim::ground({256, 50}));  // in reach, but no byte names it
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(sk().aim, std::nullopt);
}

// The direction byte splits the full turn into 256 steps, so a quarter is 64: 0 towards smaller y,
// 64 towards larger x, 128 towards larger y. The two 50s before it stay the same wherever the
// monster stands, as they are the hero's tile.
TEST_F(SkillCast, AreaSkillsCarryTheDirection) {
    struct Case {
        player::Tile at;
        std::uint8_t dir;
    } cases[] = {{{50, 48}, 0}, {{52, 50}, 64}, {{50, 52}, 128}};
    for (const Case& c : cases) {
        const Entity e = actor(monster(FOE, c.at));
        w().resource<combat::Tokens>().answered();
        hero_().cast_lock = 0;
        anim().looping = true;
        cast(8, Aim::monster(FOE));
        EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x0D, 0x1E, 0x00, 0x08, 50, 50, c.dir, 0, 0, 0x01, 0x01, 0}));
        // Removed so that the next case has one monster with this number, at the new tile.
        w().despawn(e);
    }
    EXPECT_FLOAT_EQ(hero_().cast_lock, 0.0f) << "area casts do not lock the hero";
}

// Of the tiles around {55, 50}, {54, 50} is the nearest to the hero at {50, 50}. The 512 is the
// hero's own number, sent elsewhere as 0x02, 0x00.
TEST_F(SkillCast, TeleportLandsNextToTheMonsterNearestToUs) {
    actor(monster(FOE, {55, 50}));
    cast(6, Aim::monster(FOE));
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x08, 0x1C, 0x00, 0x00, 0x00, 54, 50}));
    EXPECT_TRUE(sk().teleport_at);
    EXPECT_EQ(hero_().sword_moves.back(), 512);
    hero_().cast_lock = 0;
    anim().looping = true;
    cast(6, Aim::ground({52, 52}));
    EXPECT_TRUE(sent().empty()) << "still teleporting";
}

TEST_F(SkillCast, TeleportWithEveryLandingTakenRefuses) {
    actor(monster(FOE, {55, 50}));
    auto& attr = w().resource<world::Map>().terrain.attr;
    // Blocks each tile in AROUND. The attributes lie row by row, 256 to a row, so the index is x +
    // 256 * y.
    for (const auto& o : skills::AROUND) attr[std::size_t(55 + o[0]) + 256 * std::size_t(50 + o[1])] = 4;
    cast(6, Aim::monster(FOE));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(sk().aim, std::nullopt);
}

TEST_F(SkillCast, WrongAimsRefuse) {
    cast(1, Aim::me());
    EXPECT_TRUE(sent().empty()) << "an attack on one foe never goes at us";
    EXPECT_EQ(sk().aim, std::nullopt);
    cast(24, Aim::me());
    EXPECT_TRUE(sent().empty()) << "no bow";
    EXPECT_EQ(sk().aim, std::nullopt);
}

// The request ends in the hero's number 0x02, 0x00 instead of the monster's, so a support skill
// works while a foe is aimed at.
TEST_F(SkillCast, BuffAtAMonsterGoesToUs) {
    actor(monster(FOE, {52, 50}));
    cast(16, Aim::monster(FOE));
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x07, 0x19, 0x00, 0x10, 0x02, 0x00}));
}

TEST_F(SkillCast, SummonsOfOthersAreNotAttacked) {
    auto summon = monster(FOE, {52, 50});
    summon.owner = "Rosk";
    const Entity e = actor(summon);
    cast(1, Aim::monster(FOE));
    EXPECT_TRUE(sent().empty());
    // The same summon now carries the hero's name as its owner, so the owner alone decides between
    // the two casts.
    w().get_mut<actors::Actor>(e)->owner = "Ayla";
    hero_().cast_lock = 0;
    anim().looping = true;
    cast(1, Aim::monster(FOE));
    EXPECT_EQ(sent().size(), 1u) << "our own summon may be hit";
}

TEST_F(SkillCast, TheHeroMustBeFreeToAct) {
    actor(monster(FOE, {52, 50}));
    hero_().cast_lock = 0.1f;
    cast(1, Aim::monster(FOE));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(sk().aim, Aim::monster(FOE)) << "the attempt waits";
    // Three frames are enough for the 0.1 s lock to run out, and the kept aim is then cast without
    // a new call.
    frame(3);
    EXPECT_EQ(sent().size(), 1u);
}

// Skill 40 comes in through the request and the aim is set by hand, without cast(). What goes out
// is skill 58 at the hero, which starts the charge with a looping action, and the request is used
// up.
TEST_F(SkillCast, NovaChargesOnlyByItsRequest) {
    actor(monster(FOE, {52, 50}));
    sk().request = {40, Aim::monster(FOE)};
    sk().aim = Aim::monster(FOE);
    frame();
    EXPECT_EQ(only(sent()), (Bytes{0xC3, 0x07, 0x19, 0x00, 58, 0x02, 0x00}));
    EXPECT_TRUE(sk().nova && sk().nova_sent);
    EXPECT_EQ(anim().action, 72u);
    EXPECT_TRUE(anim().looping);
    EXPECT_EQ(sk().request, std::nullopt);

    // Ends the charge so that the second request is judged afresh; 49 mana is one below the limit,
    // and the aim is dropped rather than left waiting.
    sk().nova = false;
    stats().mana = 49;
    sk().request = {40, Aim::monster(FOE)};
    sk().aim = Aim::monster(FOE);
    frame();
    EXPECT_TRUE(sent().empty()) << "held back below 50 mana";
    EXPECT_EQ(sk().aim, std::nullopt);
}

}  // namespace
}  // namespace skills_test
