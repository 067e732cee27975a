// Arrows and bolts: the weapon's arrow model and flight numbers, the flight and its bounce,
// what each kind of shot ends on (our shots only where the server hit), the volley, and the
// hero's ammunition with its reload and refusal.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/arrows.hpp"
#include "net/net.hpp"
#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/combat/logged.hpp"
#include "vocab/chat/log.hpp"

namespace {

using namespace logged::combat;

using engine::ecs::Entity;

// Takes the group first, the reverse of net::Worn's own order of index then group, so worn(4, 8)
// means group 4, index 8, the order that support::item uses too.
std::optional<net::Worn> worn(std::uint8_t group, std::uint16_t index) { return net::Worn{index, group}; }

// Slot 0 is the right hand and slot 1 the left. The value-initialised set leaves the remaining
// slots empty, so a look built here differs from another by its hands alone.
net::WornSet hands(std::optional<net::Worn> right, std::optional<net::Worn> left) {
    net::WornSet w{};
    w[0] = right;
    w[1] = left;
    return w;
}

TEST(ArrowTables, AreTheWrittenRows) {
    // Each table is folded into a digest instead of being written out again. Changing a cell on
    // purpose means updating the digest here, and adding or dropping a row means updating the row
    // count as well.
    support::TableDigest looks, flights;
    for (const combat::ArrowLook& a : combat::ARROW_LOOKS) looks.row(a.crossbow, a.index, a.model, a.option, a.flag);
    for (const combat::FlightRow& f : combat::FLIGHTS) flights.row(f.model, f.ahead, f.side, f.up, f.speed, f.range, f.falls);
    EXPECT_EQ(looks.rows(), 16u);
    EXPECT_TRUE(looks.check("3c1eccd2a96ff056"));
    EXPECT_EQ(flights.rows(), 7u);
    EXPECT_TRUE(flights.check("6bc5c076559d0cf1"));
    EXPECT_EQ(combat::PLAIN_ARROW.model, "Skill/Arrow01.bmd");
    EXPECT_EQ(combat::PLAIN_ARROW.option, 1);
    EXPECT_TRUE(combat::PLAIN_ARROW.flag);
}

TEST(ArrowLook, TheHandsAreAskedInTheirOrder) {
    struct Row {
        const char* what;
        net::WornSet look;
        std::string_view model;
    };
    // The hand matters as much as the index: the first row holds items of group 4 in both hands,
    // and the right one gives the model. Group 5 with the same index 8 falls back to the plain
    // arrow, as empty hands do.
    const Row rows[] = {
        {"a crossbow in the right hand", hands(worn(4, 8), worn(4, 7)), "Skill/ArrowSteel01.bmd"},
        {"a bow in the left hand", hands(worn(4, 15), worn(4, 2)), "Skill/ArrowV01.bmd"},
        {"17 in the right hand is no crossbow", hands(worn(4, 17), std::nullopt), "Skill/ArrowHoly"},
        {"17 in the left hand is a bow", hands(std::nullopt, worn(4, 17)), "Skill/ArrowHoly"},
        {"a crossbow before a bow", hands(worn(4, 18), worn(4, 20)), "Skill/kcross.bmd"},
        {"another group", hands(worn(5, 8), std::nullopt), "Skill/Arrow01.bmd"},
        {"empty hands", hands(std::nullopt, std::nullopt), "Skill/Arrow01.bmd"},
    };
    for (const Row& r : rows) EXPECT_EQ(combat::arrow_look(r.look).model, r.model) << r.what;
}

TEST(ArrowFlight, StartsAheadAndFliesItsSpeedATick) {
    const glm::vec3 at(1000, 2000, 50);
    const glm::vec2 east(1, 0);
    // With the way pointing east, ahead is +x and right is -y. So 1000 + 60 gives 1060, 2000 - 10
    // gives 1990, and the row's height of 135 over the shooter's 50 gives 185.
    const glm::vec3 wing = combat::start_point(combat::flight_of("Skill/ArrowWing01.bmd"), at, east);
    EXPECT_EQ(wing, glm::vec3(1060, 1990, 185)) << "60 ahead, 10 to the right of the way";
    EXPECT_EQ(combat::start_point(combat::flight_of("Skill/Carow.bmd"), at, east), glm::vec3(1000, 2000, 180));
    // A model without a flight row still gets a usable flight, so a caller need not check for a
    // missing one.
    EXPECT_EQ(combat::flight_of("Skill/Unknown.bmd").speed, 70.0f);
    // The model points along (0, -1, 0) by itself, so a turn to the south must leave that vector
    // alone. The distance is compared with a tolerance because the rotation is worked out in
    // floating point.
    const glm::vec3 south = combat::arrow_turn({0, -1}) * glm::vec3(0, -1, 0);
    const glm::vec3 turned = combat::arrow_turn({1, 0}) * glm::vec3(0, -1, 0);
    EXPECT_NEAR(glm::distance(south, glm::vec3(0, -1, 0)), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(turned, glm::vec3(1, 0, 0)), 0, 1e-6f) << "the model's (0, -1) points along the way";

    combat::Arrow a;
    a.dir = {1, 0};
    a.speed = 70;
    // The third argument is in ticks, not seconds: 0.04 s times 25 ticks a second is one tick,
    // which at speed 70 covers 70 units. A null terrain makes the ground height 0.
    const glm::vec3 p = combat::moved(a, {0, 0, 100}, 0.04f * 25.0f, nullptr);
    EXPECT_NEAR(p.x, 70, 1e-4f) << "one 0.04 s frame, one tick";
    EXPECT_EQ(p.z, 100) << "no fall without gravity";
    glm::vec3 q(0, 0, 100);
    // Each call starts from the point the last one returned, as moved() gives back the new
    // position and does not keep it in the arrow. Thirty steps of 70 make 2100.
    for (int i = 0; i < 30; ++i) q = combat::moved(a, q, 1.0f, nullptr);
    EXPECT_NEAR(q.x, 2100, 1e-2f) << "30 ticks carry it 21 tiles";
}

TEST(ArrowFlight, ABombBoltBouncesOffTheGround) {
    combat::Arrow a;
    a.dir = {1, 0};
    a.speed = 30;
    a.falls = true;
    a.rise = -10;
    // moved() writes the bounce back into the arrow, so the checks below read a as well as p. The
    // height goes 5 - 10 = -5 and is held at 0. The tick's gravity takes rise to -11, and -0.4
    // times that is 4.4.
    glm::vec3 p = combat::moved(a, {0, 0, 5}, 1.0f, nullptr);
    EXPECT_EQ(p.z, 0) << "it stops at the ground";
    EXPECT_NEAR(a.rise, 4.4f, 1e-5f) << "0.4 of its fall speed, upward";
    EXPECT_NEAR(a.speed, 12, 1e-5f) << "0.4 of its speed";
    // The same arrow goes on with the rise of 4.4 from its bounce. The step uses the rise first,
    // 100 + 4.4, and gravity lowers it by 1 afterwards, to 3.4.
    p = combat::moved(a, {0, 0, 100}, 1.0f, nullptr);
    EXPECT_NEAR(p.z, 104.4f, 1e-4f) << "rising again";
    EXPECT_NEAR(a.rise, 3.4f, 1e-5f);
}

// Bodies at x = 0 (a monster, id 7), 50 (an NPC), 60 (a player, id 9), 2000 (a monster).
class Meeting : public ::testing::Test {
protected:
    // No world is needed: these entities are made from plain bits and serve as distinct identities
    // to compare.
    const Entity shooter = Entity::from_bits(1), monster = Entity::from_bits(2), npc = Entity::from_bits(3),
                 player = Entity::from_bits(4), far = Entity::from_bits(5);
    // The first flag is set on the two monsters and the second on the player, while the NPC has
    // neither. The order of the list matters to the tests, since the first match in it can win
    // over a nearer body.
    std::vector<combat::Body> bodies{{{0, 0}, monster, 7, true, false, false, true},
                                     {{50, 0}, npc, 8, false, false, false, true},
                                     {{60, 0}, player, 9, false, true, false, true},
                                     {{2000, 0}, far, 10, true, false, false, true}};
    combat::Landed landed;

    combat::Arrow ours(std::optional<Entity> target) {
        combat::Arrow a;
        a.kind = combat::OurShot{target};
        a.target = target;
        a.shooter = shooter;
        // The server's hits are compared with this moment, so the times in the tests below are to
        // be read against 10.0.
        a.shot_at = 10.0f;
        return a;
    }
};

TEST_F(Meeting, OurSingleShotEndsOnlyOnItsTargetWhereTheServerHitIt) {
    combat::Arrow a = ours(player);
    landed.hits = {{7, 10.0f}};
    landed.times = {10.0f};
    EXPECT_FALSE(combat::meet(a, {0, 0, 100}, bodies, landed, 10.2f).ends) << "the monster's hit is not ours";
    // This hit came 0.05 s before shot_at and still counts as the arrow's own, so the comparison
    // leaves a little slack for an answer that is stamped early.
    landed.hits.push_back({9, 9.95f});
    landed.times.push_back(9.95f);
    // At x = 55 the NPC at 50 is as close as the player at 60, yet a shot with a target passes
    // over the others.
    const combat::Step s = combat::meet(a, {55, 0, 100}, bodies, landed, 10.2f);
    EXPECT_TRUE(s.ends);
    EXPECT_EQ(s.ended_on, player);
    // Taking the hit out of the list keeps a second arrow from ending on the same one. The entry
    // that remains is the monster's.
    EXPECT_EQ(landed.hits.size(), 1u) << "the hit it ended on is used up";
    EXPECT_EQ(combat::end_reason(a, s.ended_on, bodies), "on its target 9 (the server's hit)");
}

TEST_F(Meeting, OurTripleShotWaitsForTheServerThenFliesOn) {
    combat::Arrow a = ours(std::nullopt);
    combat::Step s = combat::meet(a, {0, 0, 100}, bodies, landed, 10.3f);
    EXPECT_TRUE(s.waits) << "no hit yet, under a second after the shot";
    EXPECT_EQ(a.waiting, monster);
    // The hit on 7 is 0.2 s older than the shot, too old to be its answer. The hit on 10 at 10.1
    // does belong to the shot, which shows that the server has answered and that the monster at
    // hand was missed.
    landed.hits = {{7, 9.8f}, {10, 10.1f}};
    landed.times = {9.8f, 10.1f};
    s = combat::meet(a, {0, 0, 100}, bodies, landed, 10.4f);
    EXPECT_FALSE(s.waits) << "the server answered 0.3 s ago, elsewhere (the 9.8 s hit is before the shot)";
    EXPECT_FALSE(s.ends);
    EXPECT_EQ(a.passed, std::vector<Entity>{monster});
    EXPECT_FALSE(combat::meet(a, {0, 0, 100}, bodies, landed, 10.5f).waits) << "a body passed is not met again";
    // Another arrow of the volley ends on any monster or player the server hit.
    combat::Arrow b = ours(std::nullopt);
    landed.hits = {{9, 10.1f}};
    landed.times = {10.1f};
    s = combat::meet(b, {60, 0, 100}, bodies, landed, 10.2f);
    EXPECT_EQ(s.ended_on, player);
    EXPECT_EQ(combat::end_reason(b, s.ended_on, bodies), "on 9, the server's hit");
    // An NPC alone in the way is never met.
    combat::Arrow c = ours(std::nullopt);
    std::vector<combat::Body> only_npc{bodies[1]};
    EXPECT_FALSE(combat::meet(c, {50, 0, 100}, only_npc, landed, 10.2f).waits);
    // Past a second after the shot it waits no more.
    combat::Arrow d = ours(std::nullopt);
    // Clearing both lists leaves elapsed time as the one thing that can stop the wait. At 11.0
    // exactly one second has gone by since 10.0, so the limit itself already counts as past.
    landed = {};
    EXPECT_FALSE(combat::meet(d, {0, 0, 100}, bodies, landed, 11.0f).waits);
}

TEST_F(Meeting, OtherShotsEndOnTheirTargetOrWhatIsInTheWay) {
    combat::Arrow at;
    at.kind = combat::AtTarget{};
    at.shooter = shooter;
    at.target = far;
    // From x = 110 the NPC is 60 away and the player 50, but the NPC comes first in the list and
    // wins. The monster at 0 is 110 away and out of reach, and the target at 2000 is still far
    // off.
    combat::Step s = combat::meet(at, {110, 0, 100}, bodies, landed, 0);
    EXPECT_EQ(s.ended_on, npc) << "the first living body in the way";
    EXPECT_EQ(combat::end_reason(at, s.ended_on, bodies), "on an NPC in its way");
    EXPECT_EQ(combat::end_reason(at, player, bodies), "on a player in its way (9)");
    EXPECT_EQ(combat::end_reason(at, monster, bodies), "on another monster in its way (7)");
    s = combat::meet(at, {2000, 0, 100}, bodies, landed, 0);
    EXPECT_EQ(combat::end_reason(at, s.ended_on, bodies), "on its target 10");
    EXPECT_EQ(combat::end_reason(at, std::nullopt, bodies), "at its range");
    combat::Arrow through;
    through.kind = combat::Through{};
    EXPECT_FALSE(combat::meet(through, {0, 0, 100}, bodies, landed, 0).ends) << "through everyone";
}

TEST(Volley, ThreeOrFourArrowsFanOutAroundTheAim) {
    // The order of the angles is compared too. Three arrows include one straight along the aim,
    // while the four of the next rows leave the middle empty, with the nearest pair at 5 and -5.
    EXPECT_EQ(combat::volley_angles(hands(std::nullopt, worn(4, 0))), (std::vector<float>{-15, 0, 15}));
    EXPECT_EQ(combat::volley_angles(hands(worn(4, 19), std::nullopt)), (std::vector<float>{5, 15, -5, -15}));
    EXPECT_EQ(combat::volley_angles(hands(std::nullopt, worn(4, 22))), (std::vector<float>{5, 15, -5, -15}));
}

TEST(Ammo, TheWeaponSaysWhichAndWhere) {
    struct Row {
        const char* what;
        std::map<std::uint8_t, items::Item> items;
        std::optional<combat::Ammo> want;
    };
    // The wanted value reads hand slot, group, index. Ammunition goes in the hand that the weapon
    // leaves free: a bow in slot 1 looks for 4/15 in slot 0, and a crossbow in slot 0 looks for
    // 4/7 in slot 1.
    const Row rows[] = {
        {"a bow in the left hand: arrows in the right", {{1, support::item(4, 0)}}, combat::Ammo{0, 4, 15}},
        {"a crossbow in the right hand: bolts in the left", {{0, support::item(4, 8)}}, combat::Ammo{1, 4, 7}},
        {"17 in the right hand needs nothing", {{0, support::item(4, 17)}}, std::nullopt},
        {"a sword", {{0, support::item(0, 1)}}, std::nullopt},
    };
    for (const Row& r : rows) {
        inventory::Inventory inv;
        inv.items = r.items;
        EXPECT_EQ(combat::ammo(inv), r.want) << r.what;
    }
}

class Quiver : public ::testing::Test {
protected:
    net::Net::Loose line = net::Net::loose();
    chat::ChatLog chat;
    // Carries the times of the last reload and the last refusal from call to call, so one test
    // must keep using the same object for the limits to show.
    combat::Quiver quiver;
    inventory::Inventory inv;

    void SetUp() override {
        line.in_world->store(true);
        inv.items[1] = support::item(4, 0);  // a bow
    }
    // Empties the line, so each call returns what was sent since the one before.
    std::vector<std::vector<std::uint8_t>> sent() {
        std::vector<std::vector<std::uint8_t>> out;
        while (auto p = line.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
};

TEST_F(Quiver, ArrowsInHandLetTheShotGo) {
    inv.items[0] = support::item(4, 15, 0, 3);
    EXPECT_TRUE(combat::check_arrow(inv, line.net.get(), &chat, quiver, 10));
    // A stack's durability is its number of arrows, so an entry that is still in the hand can have
    // nothing left to shoot.
    inv.items[0].durability = 0;
    EXPECT_FALSE(combat::check_arrow(inv, line.net.get(), &chat, quiver, 10)) << "an empty stack is no ammunition";
    // With no items known there is no bow that could lack arrows, and the shot is let go instead
    // of being blocked.
    inventory::Inventory none;
    EXPECT_TRUE(combat::check_arrow(none, line.net.get(), &chat, quiver, 10)) << "an unknown inventory";
}

TEST_F(Quiver, AnEmptyHandIsReloadedFromTheBagOnceASecond) {
    inv.items[20] = support::item(4, 15, 0, 50);
    // The shot is refused although arrows exist, because the reload is just a request at this
    // point. The hand stays empty until the inventory changes, and slot 20 is noted as pending.
    EXPECT_FALSE(combat::check_arrow(inv, line.net.get(), &chat, quiver, 10));
    EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{{0xC3, 0x07, 0x24, 0, 20, 0, 0}}));
    EXPECT_EQ(inv.pending, (std::deque<std::optional<std::uint8_t>>{20}));
    EXPECT_FALSE(combat::check_arrow(inv, line.net.get(), &chat, quiver, 10.5f));
    EXPECT_TRUE(sent().empty()) << "not twice within a second";
    // Nothing answered the first request, so 1.1 s later the hand is still empty and the move is
    // asked for again.
    EXPECT_FALSE(combat::check_arrow(inv, line.net.get(), &chat, quiver, 11.1f));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Quiver, WithoutArrowsItSaysSoEveryFiveSeconds) {
    support::LogCapture log;
    // The calls lie more than a second apart, so the reload's limit plays no part. At 14 just 4 s
    // have passed since the first message, and at 15.5 it is 5.5 s.
    for (float t : {10.0f, 11.5f, 14.0f, 15.5f}) EXPECT_FALSE(combat::check_arrow(inv, line.net.get(), &chat, quiver, t));
    EXPECT_EQ(log.count(NO_ARROWS), 2) << "at 10 and at 15.5";
    EXPECT_TRUE(sent().empty());
}

}  // namespace
