// The weapon swap (skill slots following the weapon's skill once the old one is forgotten) and
// the Dark Raven's orders (held against repeats, reset by a warp, none on the maps that take
// no orders).
#include <gtest/gtest.h>

#include "helper/gear.hpp"
#include "helper_app.hpp"
#include "items/item_info/info.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper/logged.hpp"

namespace helper_test {
namespace {

// Two weapon kinds of the item table that bring different skills.
struct Weapon {
    std::uint8_t group = 0;
    std::uint16_t number = 0;
    std::uint16_t skill = 0;
};
// Keeps the first item found for each distinct skill, so ws[0] and ws[1] in the tests never share
// one. Items with skill 0 or 66 are passed over.
std::vector<Weapon> weapons_with_skills() {
    std::vector<Weapon> out;
    for (std::uint8_t g = 0; g <= 5; ++g)
        for (std::uint16_t n = 0; n < 64; ++n)
            if (const auto i = item_info::info(g, n); i && i->skill != 0 && i->skill != 66)
                if (std::ranges::none_of(out, [&](const Weapon& w) { return w.skill == i->skill; })) out.push_back({g, n, i->skill});
    return out;
}

class Swap : public HelperApp {
protected:
    // Changes only the inventory. The hero's known skills stay as they are, so a test has to play
    // the server's part with knows() and forget().
    void wield(const Weapon& w, std::uint8_t slot = 0) {
        items::Item i;
        i.group = w.group, i.number = w.number, i.skill = true, i.durability = 20;
        res<inventory::Inventory>().items[slot] = i;
    }
    // Call knows() for the new skill before this: knows() numbers from the list's size, so with
    // {0: a, 1: 3} forgetting a first would give the new skill number 1 a second time.
    void forget(std::uint16_t skill) { std::erase_if(res<skills::Skills>().known, [&](const auto& k) { return k.second == skill; }); }
};

TEST_F(Swap, TheSlotsFollowTheWeaponOnceItsOldSkillIsGone) {
    const auto ws = weapons_with_skills();
    ASSERT_GE(ws.size(), 2u);
    const Weapon a = ws[0], b = ws[1];
    support::LogCapture log;
    setup().config.skills = {a.skill, 3, a.skill};
    knows({a.skill, 3});
    wield(a);
    // The helper has to see the first weapon for a frame, or the change to b would have no old
    // skill to replace.
    frame();
    EXPECT_EQ(h().weapon_skill, a.skill);
    wield(b);
    knows({b.skill});
    frame();
    EXPECT_EQ(setup().config.skills[0], a.skill) << "the hero still knows the old skill";
    forget(a.skill);
    frame();
    EXPECT_EQ(setup().config.skills, (std::array<std::uint16_t, 3>{b.skill, 3, b.skill}));
    EXPECT_EQ(log.count(logged::helper::WEAPON_CHANGED, "basic skill", support::any_text, a.skill, support::any_text, b.skill), 1);
    EXPECT_EQ(log.count(logged::helper::WEAPON_CHANGED, "activation skill 2", support::any_text, a.skill), 1);

    res<inventory::Inventory>().items.erase(0);  // the weapon off
    frame();
    // Forgotten only after a frame with the empty hand, so the swap is already pending when the
    // skill goes. With no new weapon skill the slots fall to 0, and the 3 between them stays.
    forget(b.skill);
    frame();
    EXPECT_EQ(setup().config.skills, (std::array<std::uint16_t, 3>{0, 3, 0})) << "a plain swing";
}

TEST_F(Swap, AnOldSkillKnownFiveSecondsLaterWasTheHerosOwn) {
    const auto ws = weapons_with_skills();
    ASSERT_GE(ws.size(), 2u);
    setup().config.skills = {ws[0].skill, 0, 0};
    // Both skills are known from the start, so the swap itself neither teaches nor removes one and
    // only the waiting time decides.
    knows({ws[0].skill, ws[1].skill});
    wield(ws[0]);
    frame();
    wield(ws[1]);
    frame(120);  // 4.8 s
    EXPECT_TRUE(h().swap_pending) << "the old skill may still go";
    frame(10);  // 5.2 s
    EXPECT_FALSE(h().swap_pending);
    forget(ws[0].skill);
    frame();
    EXPECT_EQ(setup().config.skills[0], ws[0].skill);
}

// The result keeps a pointer to the config, so the caller's Config must outlive it. Worn, running
// and on map 1, the input lets an order through unless a test changes a field.
helper::RavenIn raven_in(const helper::Config& c, float now) {
    helper::RavenIn in;
    in.now = now;
    in.map = 1;
    in.hero = {100, 100};
    in.runs = in.worn = true;
    in.config = &c;
    return in;
}

TEST(Raven, AnOrderGoesAtMostThreeTimesThreeSecondsApart) {
    helper::Config c;
    c.raven = true;
    c.raven_mode = 3;
    helper::RavenHold hold;
    // This refusal uses up no try and starts no wait: the loop below still sends its first order
    // at 10.
    EXPECT_FALSE(helper::raven_order(hold, raven_in(c, 10))) << "attack target without a target";
    helper::RavenIn in = raven_in(c, 10);
    in.target = 0x0130;
    std::vector<float> sent;
    // The input never shows the order in force, so the repeats run until the cap: 19 would be
    // next, and the loop goes on to 29.5. Steps of 0.5 are exact in a float, so the times can be
    // compared with ==.
    for (float t = 10; t < 30; t += 0.5f) {
        in.now = t;
        if (const auto o = helper::raven_order(hold, in)) {
            EXPECT_EQ(*o, (helper::Order{3, 0x0130}));
            sent.push_back(t);
        }
    }
    EXPECT_EQ(sent, (std::vector<float>{10, 13, 16}));
    // The server's state confirms it: the tries start over; in force, nothing is sent.
    helper::raven_state(hold, Bytes{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x81, 0x30}, false);
    EXPECT_EQ(hold.tries, 0);
    in.order = 3;
    // The target differs from 0x0130 only in its top bit (0x8130 & 0x7FFF = 0x0130) and must still
    // count as the same. At 40 with no tries used, neither the wait nor the cap can be what holds
    // the order back.
    in.order_target = 0x8130;
    in.now = 40;
    EXPECT_FALSE(helper::raven_order(hold, in));
}

TEST(Raven, AWarpResetsTheHoldAndSomeMapsTakeNoOrders) {
    helper::Config c;
    c.raven = true;
    c.raven_mode = 1;
    helper::RavenHold hold;
    helper::RavenIn in = raven_in(c, 10);
    ASSERT_TRUE(helper::raven_order(hold, in));
    in.order = 1;  // in force
    in.now = 11;
    EXPECT_FALSE(helper::raven_order(hold, in));
    in.hero = {106, 100};  // 6 tiles: a walk
    in.now = 11.5f;
    EXPECT_FALSE(helper::raven_order(hold, in));
    EXPECT_FALSE(hold.reset);
    // Measured from the previous call's place, 106 to 113, not from the start at 100.
    in.hero = {113, 100};  // 7 tiles in one frame
    in.now = 12;
    // Sent although the input still says order 1 is in force and only 2 of the 3 seconds have
    // passed since 10: the reset overrides both. Mode 1 names no target, hence 0xFFFF.
    EXPECT_EQ(helper::raven_order(hold, in), (helper::Order{1, 0xFFFF})) << "the server's state is unknown again";
    EXPECT_TRUE(hold.reset);
    for (std::uint16_t map : {18, 21, 23, 53}) {
        // A new hold for each map, so no wait or used try from the map before can decide the
        // result.
        helper::RavenHold fresh;
        helper::RavenIn there = raven_in(c, 10);
        there.map = map;
        EXPECT_FALSE(helper::raven_order(fresh, there)) << map;
    }
    // Neighbours of the refused numbers, which would fail if the check took in a range too wide.
    for (std::uint16_t map : {17, 24, 52, 54}) {
        helper::RavenHold fresh;
        helper::RavenIn there = raven_in(c, 10);
        there.map = map;
        EXPECT_TRUE(helper::raven_order(fresh, there)) << map;
    }
    helper::RavenHold fresh;
    helper::RavenIn off = raven_in(c, 10);
    off.worn = false;
    EXPECT_FALSE(helper::raven_order(fresh, off)) << "no raven worn";
}

TEST_F(Swap, TheRavenGetsItsOrderOnTheLine) {
    app.init_resource<pet::Pets>();
    carry(1, 13, 5, 255);
    setup().config.raven = true;
    setup().config.raven_mode = 2;
    // The start is spelled out because run() ends by throwing away the sent frames, and the
    // raven's order could be among them.
    key(input::KeyCode::KeyZ);
    feed_frame(answer(0, 0, 0));
    frame();
    const auto out = sent();
    EXPECT_TRUE(std::ranges::find(out, Bytes{0xC1, 0x07, 0xA7, 0x00, 0x02, 0xFF, 0xFF}) != out.end());
}

}  // namespace
}  // namespace helper_test
