// The skill, support and potion rules: the attack's skill list by delays and conditions, the
// greyed slots, what keeps a skill back (the bow's arrows in hand or bag), whom to heal, when
// a buff is due again and on whom, monsters' life shares, and the mana potion's threshold.
#include <gtest/gtest.h>

#include "helper/skills.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper/logged.hpp"

namespace {

using helper::Config;
using List = std::vector<std::uint16_t>;

// Slot 0's skill is the fallback and ends the list whenever it is set. Slots 1 and 2 put their
// skill ahead of it only while their delay or condition holds.
TEST(PickSkill, DelaysAndConditionsChooseTheActivationSkill) {
    Config delay;
    delay.skills = {3, 5, 0};
    delay.delay[1] = true;
    delay.every[1] = 10;
    Config cond;
    cond.skills = {3, 0, 8};
    cond.cond[2] = cond.cond_attacked[2] = true;
    cond.near[2] = 1;
    // The copy keeps slot 1's ten-second delay, so at second 20 both slots offer skill 3 and the
    // list must still name it once.
    Config same = delay;
    same.skills[1] = 3;
    struct Case {
        // Each row refers to a Config instead of copying it. The named ones outlive the table, and
        // the temporary Config{} in the last row lives as long as the array because Case is a
        // brace-initialised aggregate. Giving Case a constructor would leave that reference
        // dangling.
        const Config& c;
        std::uint32_t t;
        // The first number counts monsters in range, the second those attacking. With
        // cond_attacked set only the second matters: near 1 asks for three, so {0, 3} passes while
        // {5, 2} fails.
        std::array<std::uint32_t, 2> n;
        List want;
    };
    const Case cases[] = {
        {delay, 20, {0, 0}, {5, 3}},
        {delay, 21, {0, 0}, {3}},
        {delay, 0, {0, 0}, {3}},        // delays never hold at second 0
        {cond, 7, {0, 3}, {8, 3}},      // three attackers: 1 + 2
        {cond, 7, {5, 2}, {3}},         // two attackers are not enough; the range's count is not looked at
        {same, 20, {0, 0}, {3}},        // one of two equal neighbours
        {Config{}, 20, {9, 9}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(helper::pick_skill(c.c, c.t, c.n), c.want) << c.t;
}

// A slot's skill must be both known and greyed to be listed. Here 9 fills two slots but is
// reported once, 12 is greyed but not known, and 30 is known and greyed but sits in no slot.
TEST(GreyedSlots, OnlyKnownSkillsTheBarGreysOnce) {
    Config c;
    c.skills = {9, 9, 12};
    skills::Skills sk;
    sk.greyed = {9, 12, 30};
    EXPECT_EQ(helper::greyed_slots(c, {9, 30}, sk), (List{9})) << "12 is not known";
}

struct Bag {
    inventory::Inventory inv;
    // The count is stored as the item's durability, which is how a stack of arrows or potions
    // keeps its size. A second put on the same slot replaces the item.
    void put(std::uint8_t slot, std::uint8_t group, std::uint16_t number, std::uint8_t count = 1) {
        items::Item i;
        i.group = group, i.number = number, i.durability = count;
        inv.items[slot] = i;
    }
};

// Slots 0 and 1 are the hands, and the weapon held decides which ammunition is wanted: item 4/3
// needs 4/15, item 4/8 needs 4/7. A stack with count 0 is the same as none, and slot 40 shows that
// the bag is searched as well.
TEST(LackOf, BowSkillsNeedTheirAmmunitionInHandOrBag) {
    skills::SkillBook book;
    // The book is indexed by skill number, so it must be sized past the highest number used before
    // any entry is written.
    book.skills.resize(60);
    book.skills[24] = {.name = "Triple Shot", .mana = 5};
    book.skills[9] = {.name = "Evil Spirit", .mana = 40, .ability = 3};
    hud::Stats st;
    // 30 mana pays for skill 24 (5) but not for skill 9 (40), so the bow rows can fail only on
    // weapon or ammunition and the last row only on mana.
    st.mana = 30;
    st.ag = 10;
    struct Case {
        std::function<void(Bag&)> fill;
        std::uint16_t skill;
        std::optional<helper::Lack> lack;
    };
    const Case cases[] = {
        {[](Bag&) {}, 24, helper::Lack::NoBow},
        {[](Bag& b) { b.put(1, 4, 3); }, 24, helper::Lack::NoArrows},
        {[](Bag& b) { b.put(1, 4, 3), b.put(0, 4, 15, 0); }, 24, helper::Lack::NoArrows},  // an empty quiver
        {[](Bag& b) { b.put(1, 4, 3), b.put(40, 4, 15, 30); }, 24, std::nullopt},        // arrows in the bag only
        {[](Bag& b) { b.put(0, 4, 8); }, 24, helper::Lack::NoBolts},
        {[](Bag& b) { b.put(0, 4, 8), b.put(1, 4, 7, 50); }, 24, std::nullopt},
        {[](Bag&) {}, 9, helper::Lack::Mana},
    };
    for (const Case& c : cases) {
        Bag b;
        c.fill(b);
        const helper::Caster caster{nullptr, &book, &st, &b.inv, 0};
        EXPECT_EQ(helper::lack_of(caster, c.skill), c.lack) << c.skill;
    }
    // Mana now covers the 40 that skill 9 costs, which leaves its ability cost of 3 against 2 AG
    // as the only lack.
    st.mana = 50;
    st.ag = 2;
    Bag b;
    EXPECT_EQ(helper::lack_of({nullptr, &book, &st, &b.inv, 0}, 9), helper::Lack::Ag);
}

TEST(CanGo, KnownUngreyedCoolAndNeverTheNova) {
    skills::SkillBook book;
    book.skills.resize(60);
    book.skills[3] = {.name = "Lightning", .mana = 10};
    // Skill 58 is free, known and not greyed, so nothing but its number can hold it back below.
    book.skills[58] = {.name = "Nova", .mana = 0};
    hud::Stats st;
    st.mana = 100;
    skills::Skills sk;
    sk.known = {{0, 3}, {1, 58}, {2, 5}};
    sk.greyed = {5};
    // The cooldown ends at second 10. The casters at 5 and 11 stand on either side of it and share
    // all other state, so time alone changes the answer for skill 3.
    sk.cool_until[3] = 10.0f;
    inventory::Inventory inv;
    const helper::Caster at5{&sk, &book, &st, &inv, 5.0f}, at11{&sk, &book, &st, &inv, 11.0f};
    EXPECT_FALSE(helper::can_go(at5, 3));
    // only_cooling tells a skill that just needs time from one that is blocked for another reason.
    EXPECT_TRUE(helper::only_cooling(at5, 3));
    EXPECT_TRUE(helper::can_go(at11, 3));
    EXPECT_FALSE(helper::can_go(at11, 58)) << "skill 58 is never cast";
    EXPECT_FALSE(helper::can_go(at11, 5)) << "greyed";
    EXPECT_FALSE(helper::can_go(at11, 7)) << "not known";
}

// Life is in percent while thresholds and members' shares are in tenths, so heal_at 6 means 60 and
// under: 60 heals, 61 does not. The result pairs "heal someone" with the id, 512 being the hero,
// and is {false, 0} when nobody needs it.
TEST(HealPick, TheHeroFirstThenTheWeakestMember) {
    Config heal;
    heal.party_heal = true;  // heal on, heal_at 6, party_heal_at 6
    Config no_party;
    no_party.heal = false;
    Config buff_heals;
    buff_heals.heal = false;
    buff_heals.party_buff = true;
    // Skill 26 is Heal. Having it among the party buffs turns healing on even though heal itself
    // is off.
    buff_heals.party_buffs = {26, 0, 0};
    struct Case {
        const Config& c;
        std::uint32_t life;
        std::vector<std::pair<std::uint16_t, std::uint8_t>> members;
        std::pair<bool, std::uint16_t> want;
    };
    const Case cases[] = {
        {heal, 50, {{300, 1}}, {true, 512}},             // the hero first, even over a member at 1 tenth
        {heal, 61, {{300, 4}, {301, 2}, {302, 2}}, {true, 301}},  // the lowest; the first of equals
        {heal, 61, {{300, 7}}, {false, 0}},             // above the party's threshold
        {no_party, 10, {{300, 1}}, {false, 0}},
        {buff_heals, 30, {{300, 1}}, {true, 512}},      // the party buff's heal heals us too
        {heal, 60, {}, {true, 512}},                    // at the hero's threshold
        {heal, 61, {{300, 6}}, {true, 300}},            // at the party's threshold
    };
    for (const Case& c : cases) EXPECT_EQ(helper::heal_pick(c.c, c.life, c.members), c.want) << c.life;
}

// A report holds the life in 250ths and the time it came, so 125 reads as 0.5. At 39 s it is 29 s
// old and still used; once it expires the monster counts as unhurt, as does one with no report.
TEST(LifeFrac, AReportCountsForThirtySeconds) {
    const std::map<std::uint16_t, std::pair<std::uint8_t, float>> struck{{7, {125, 10.0f}}, {8, {250, 10.0f}}};
    EXPECT_FLOAT_EQ(helper::life_frac(struck, 7, 39.0f), 0.5f);
    EXPECT_FLOAT_EQ(helper::life_frac(struck, 7, 41.0f), 1.0f) << "31 s old";
    EXPECT_FLOAT_EQ(helper::life_frac(struck, 9, 11.0f), 1.0f) << "never reported";
}

TEST(Due, ABuffIsRecastNearItsEndOnItsTimerOrWhenItWentMissing) {
    Config early;
    Config timer;
    timer.recast_early = false;
    timer.recast_every = 30;
    effects::Buffs buffs;
    buffs.add(300, 2);  // skill 27 gives buff 2
    struct Case {
        const Config& c;
        float length;
        float now;  // cast at 0
        bool carries;
        bool due;
    };
    const Case cases[] = {
        {early, 120, 107, true, false}, {early, 120, 109, true, true},   // under 12 s left
        {early, 30, 24, true, false},   {early, 30, 26, true, true},     // under 5 s left
        {timer, 120, 29, true, false},  {timer, 120, 30, true, true},    // 30 s after the cast
        {early, 120, 3.5f, false, true}, {early, 120, 2.5f, false, false},  // gone 3 s after the cast
    };
    for (const Case& c : cases) {
        helper::Helper h;
        // Timers are kept per skill and target, as the time of the cast and the buff's length. The
        // cast is at 0, so each row's now is also the buff's age: 120 at 109 leaves 11 s.
        h.buff_timers[{27, 300}] = {0.0f, c.length};
        // All rows share one Buffs, so each sets what it needs instead of relying on the row
        // before.
        if (!c.carries) buffs.remove(300, 2);
        else buffs.add(300, 2);
        EXPECT_EQ(helper::due(c.c, h, &buffs, 27, 300, c.now), c.due) << c.length << " at " << c.now;
    }
    helper::Helper never;
    // The last row took the buff away, so it is put back for the check on a carried buff.
    buffs.add(300, 2);
    EXPECT_FALSE(helper::due(early, never, &buffs, 27, 300, 0)) << "not cast, but carried";
    EXPECT_TRUE(helper::due(early, never, &buffs, 27, 301, 0)) << "not cast, not carried";
    EXPECT_FALSE(helper::due(early, never, &buffs, 3, 301, 0)) << "a skill without a buff is never due";
}

TEST(Support, TheFirstDueSkillOnTheWeakestMate) {
    Config c;
    c.party_buff = true;
    // The order of slots is the order of preference. Skills 26 and 16 are passed over for
    // different reasons, so the third slot wins.
    c.party_buffs = {26, 16, 27};
    skills::SkillBook book;
    book.skills.resize(60);
    book.skills[16] = {.name = "Soul Barrier", .mana = 90};
    book.skills[27] = {.name = "Greater Defense", .mana = 20};
    hud::Stats st;
    st.mana = 50;
    skills::Skills sk;
    sk.known = {{0, 16}, {1, 27}, {2, 26}};
    inventory::Inventory inv;
    const helper::Caster caster{&sk, &book, &st, &inv, 100};
    // The last two fields are maximum life and id. 301 and 302 tie at 500, and list order settles
    // it.
    const std::vector<helper::Mate> mates = {{80, 900, 300}, {40, 500, 301}, {40, 500, 302}};
    helper::Helper h;
    // Nobody carries a buff and no timer is set, so every mate counts as due.
    effects::Buffs buffs;
    const auto got = helper::support(c, mates, caster, h, &buffs);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (std::pair<std::uint16_t, std::uint16_t>{27, 301}))
        << "26 is the heal's, 16 costs more mana than the hero has; the smallest maximum life, the first of equals";
    EXPECT_FALSE(helper::support(c, {}, caster, h, &buffs));
}

// A leading plus is accepted and 12 is cut to 10, but 256, one more than a uint8_t can hold, gives
// no level instead of the cap.
TEST(ManaAt, TheDeveloperLevel) {
    struct Case {
        std::optional<std::string_view> v;
        std::optional<std::uint8_t> want;
    };
    const Case cases[] = {{"+7", 7}, {"12", 10}, {"-1", std::nullopt}, {"", std::nullopt}, {"256", std::nullopt},
                          {std::nullopt, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(helper::mana_at_from(c.v), c.want) << c.v.value_or("unset");
}

TEST(DrinkMana, AtOrUnderTheThreshold) {
    support::LogCapture log;
    net::Net::Loose loose = net::Net::loose();
    loose.in_world->store(true);
    Bag b;
    b.put(20, 14, 4, 5);  // small mana potions
    hud::Stats st;
    st.max_mana = 100;
    // The threshold 3 is in tenths: 30 of 100 mana drinks, 31 does not. The refusing value runs
    // first, so the one packet read below comes from the second pass.
    for (auto [mana, drinks] : {std::pair{31u, false}, {30u, true}}) {
        st.mana = mana;
        inventory::Drinks d;
        d.tick(2.0f, st);  // nothing drunk for a while
        EXPECT_EQ(helper::drink_mana(3, st, b.inv, d, loose.net.get(), "helper:", 0.5f), drinks) << mana;
    }
    const auto p = loose.packets.try_recv();
    ASSERT_TRUE(p);
    // The fourth byte is the inventory slot the potions were put in, 20.
    EXPECT_EQ(*p, (std::vector<std::uint8_t>{0xC3, 0x06, 0x26, 20, 0x00, 0x00}));
    EXPECT_TRUE(log.has(logged::helper::MANA_POTION, 20)) << "with the potion's name and the share";
    inventory::Drinks d;
    // Mana is still 30 from the loop, so only the zero threshold refuses. No connection is passed,
    // since nothing may be sent.
    EXPECT_FALSE(helper::drink_mana(0, st, b.inv, d, nullptr, "helper:", 0.5f)) << "threshold 0: never";
}

}  // namespace
