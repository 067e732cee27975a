// The showcase figure's random choices: the generator, the gear each class gets, what that
// gear lets it cast, the overrides from the environment and the attack sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "items/item_info/info.hpp"
#include "showcase/gear.hpp"

namespace showcase {
namespace {

// Sets the group and index only; the level keeps its default, which the label test below expects
// to print as +0.
net::Worn w(std::uint8_t group, std::uint16_t index) {
    net::Worn p;
    p.group = group;
    p.index = index;
    return p;
}

// Slot 0 is the right hand and slot 1 the left; {} leaves a hand bare, and the other slots stay
// empty.
net::WornSet hands(std::optional<net::Worn> right, std::optional<net::Worn> left) {
    net::WornSet s{};
    s[0] = right;
    s[1] = left;
    return s;
}

TEST(ShowcaseDraw, XorshiftStepsAndPicksStayInRange) {
    std::uint32_t x = 1;
    // Worked from state 1: x ^= x << 13 gives 8193, x ^= x >> 17 changes nothing, x ^= x << 5
    // gives 270369. The draw is the last four decimal digits over 10000, here 0.0369, so 0.9999 is
    // the largest possible result.
    EXPECT_FLOAT_EQ(draw(x), float(270369u % 10000) / 10000.0f);
    EXPECT_EQ(x, 270369u);
    std::uint32_t y = 0xFFFFFFFFu;
    for (int i = 0; i < 1000; ++i) {
        const float d = draw(y);
        ASSERT_GE(d, 0.0f);
        ASSERT_LT(d, 1.0f);
        // Zero is the one state xorshift can't leave: each shift and xor of 0 is 0 again, and from
        // then on the draws would all be the same.
        ASSERT_NE(y, 0u);
        ASSERT_LT(pick(y, 3), 3u);
    }
}

// Every piece a class gets (but the ammunition) fits it, sits in its slot and has a level of 0 to 13.
TEST(ShowcaseGear, EveryClassGetsPiecesItMayWearInTheirSlots) {
    // One row per slot, holding the item groups that slot may carry. Slots 2 to 7 are checked
    // against it, with slot 7 taking group 12 or 13; the hands are held to the wider rule of
    // groups 0 to 6.
    static constexpr std::uint8_t SLOT_GROUPS[9][3] = {{0, 5, 4}, {0, 6, 4}, {7, 7, 7}, {8, 8, 8}, {9, 9, 9},
                                                        {10, 10, 10}, {11, 11, 11}, {12, 13, 13}, {255, 255, 255}};
    for (std::uint32_t c = 1; c <= 4; ++c) {
        // A fixed seed per class, so a failing draw comes back on the next run. The state runs on
        // through the 300 rounds, which makes each round a new set of choices.
        std::uint32_t rng = 12345 + c;
        // Gathers the weapon groups seen over all the rounds of one class, since what a class
        // tends to hold can't be judged from a single draw.
        std::set<std::uint8_t> weapons;
        for (int n = 0; n < 300; ++n) {
            const net::WornSet g = gear(c, rng);
            ASSERT_FALSE(g[8]) << "slot 8 stays empty";
            for (std::size_t s = 0; s < 8; ++s) {
                if (!g[s]) continue;
                const net::Worn& p = *g[s];
                ASSERT_LE(p.level, 13);
                const auto info = item_info::info(p.group, p.index);
                // Has to stop the test here, because the class check below dereferences info.
                ASSERT_TRUE(info) << int(p.group) << "/" << p.index;
                // Arrows and bolts come with the bow or crossbow, whoever holds it.
                const bool ammo = p.group == 4 && (p.index == 15 || p.index == 7);
                if (!ammo) {
                    // gear counts classes from 1, class_column from 0, hence the c - 1. A column
                    // of 0 means the class can't wear the piece.
                    ASSERT_NE(item_info::class_column(*info, std::uint8_t(c - 1)), 0) << "class " << c << " " << int(p.group) << "/" << p.index;
                }
                if (s >= 2) {
                    ASSERT_TRUE(p.group == SLOT_GROUPS[s][0] || p.group == SLOT_GROUPS[s][1]) << s;
                }
                else ASSERT_TRUE(p.group <= 6) << s;
            }
            if (g[0]) weapons.insert(g[0]->group);
            // Shields, group 6, are left out, so the set holds what the hands fight with.
            // Ammunition is group 4 and does count.
            if (g[1] && g[1]->group != 6) weapons.insert(g[1]->group);
            // A bow goes to the left hand with arrows in the right; a crossbow to the right with bolts.
            if (g[0] && g[0]->group == 4 && g[0]->index == 15) {
                ASSERT_TRUE(g[1] && g[1]->group == 4);
            }
            if (g[1] && g[1]->group == 4 && g[1]->index == 7) {
                ASSERT_TRUE(g[0] && g[0]->group == 4);
            }
        }
        if (c == 1) {
            // Equality asks for two things: at least one staff came up in the 300 rounds, and no
            // other weapon group did.
            EXPECT_EQ(weapons, std::set<std::uint8_t>{5}) << "a Zori Vazara holds staffs only";
        }
        if (c == 3) {
            // Only membership is asked, so an Elf may draw other weapons too.
            EXPECT_TRUE(weapons.contains(4)) << "an Elf mostly holds a bow";
        }
    }
}

TEST(ShowcaseGear, TheSameSeedGivesTheSameGearAndNoClassNoGear) {
    std::uint32_t a = 99, b = 99;
    EXPECT_EQ(gear(2, a), gear(2, b));
    // Equal end states show that both calls took the same steps through the generator, so whatever
    // is drawn next agrees as well.
    EXPECT_EQ(a, b);
    std::uint32_t c = 99;
    // Classes run from 1 to 4; the numbers just outside on either side give a set with every slot
    // empty.
    EXPECT_EQ(gear(0, c), net::WornSet{});
    EXPECT_EQ(gear(5, c), net::WornSet{});
}

// One row of the table below: a class, what it wears and the skills expected. The lists are
// compared as vectors, so the order of the skills counts as much as their presence.
struct CastCase {
    const char* name;
    std::uint32_t class_;
    net::WornSet worn;
    std::vector<std::uint16_t> want;
};

TEST(ShowcaseCastable, TheClassAndItsHandsDecideTheSkills) {
    const auto staff = w(5, 0), sword = w(0, 0), bow = w(4, 0), arrows = w(4, 15), shield = w(6, 0);
    // The same weapon means different things to different classes: a staff leaves a Dark Knight
    // with nothing but gives a Magic Gladiator four skills, and a sword gives the Knight three and
    // the Elf none. The bow row puts the arrows in the right hand and the bow in the left.
    const CastCase cases[] = {
        {"a Zori Vazara always has nine", 1, net::WornSet{}, {14, 10, 39, 8, 12, 4, 5, 3, 13}},
        {"a Dark Knight with a staff has none", 2, hands(staff, {}), {}},
        {"a Dark Knight with bare hands has none", 2, net::WornSet{}, {}},
        {"a Dark Knight with a sword and shield", 2, hands(sword, shield), {41, 42, 43}},
        {"an Elf with a bow", 3, hands(arrows, bow), {24, 52}},
        {"an Elf with a sword has none", 3, hands(sword, {}), {}},
        {"a Magic Gladiator with a staff", 4, hands(staff, {}), {13, 8, 14, 10}},
        {"a Magic Gladiator with a sword", 4, hands(sword, {}), {55, 41}},
        {"a Magic Gladiator with nothing", 4, net::WornSet{}, {}},
        {"no class", 5, hands(sword, {}), {}},
    };
    for (const CastCase& c : cases) EXPECT_EQ(castable(c.class_, c.worn), c.want) << c.name;
}

TEST(ShowcaseCastable, WeaponSkillsFollowTheFixedOnesInHandOrder) {
    // Find two melee weapons whose definitions teach one of the weapon skills.
    std::vector<std::pair<net::Worn, std::uint16_t>> teaching;
    // The item table is searched instead of naming two weapons here, so the test holds as long as
    // groups 0 to 3 have two pieces with a skill from 19 to 23 among their first 64 indices.
    for (std::uint8_t g = 0; g <= 3; ++g)
        for (std::uint16_t i = 0; i < 64; ++i)
            if (auto info = item_info::info(g, i); info && (info->skill >= 19 && info->skill <= 23))
                teaching.emplace_back(w(g, i), info->skill);
    // Guards the two reads below, which would run past the end of a shorter list.
    ASSERT_GE(teaching.size(), 2u);
    const auto [right, rs] = teaching[0];
    const auto [left, ls] = teaching[1];
    // The class's fixed skills come first, then the right hand's, then the left's.
    EXPECT_EQ(castable(2, hands(right, left)), (std::vector<std::uint16_t>{41, 42, 43, rs, ls}));
    EXPECT_EQ(castable(4, hands(right, {})), (std::vector<std::uint16_t>{55, 41, rs}));
}

TEST(ShowcaseOverrides, OnlyFittingNumbersCount) {
    struct Case {
        std::optional<std::string_view> value;
        std::optional<std::uint16_t> skill;
        std::optional<std::uint32_t> class_;
    };
    // Both readers get the same text but keep different ranges: a skill is any 16-bit number, a
    // class only 1 to 4. So "5" is a skill and no class, and 65536 is one too large for either. A
    // leading plus is accepted, while a minus or a leading blank rejects the whole value.
    const Case cases[] = {
        {std::nullopt, {}, {}}, {"41", 41, {}}, {"+3", 3, 3},   {"65535", 65535, {}}, {"65536", {}, {}},
        {"0", 0, {}},           {"4", 4, 4},   {"5", 5, {}},   {"-1", {}, {}},        {" 2", {}, {}},
        {"two", {}, {}},        {"", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(only_skill_of(c.value), c.skill) << c.value.value_or("(unset)");
        EXPECT_EQ(class_override_of(c.value), c.class_) << c.value.value_or("(unset)");
    }
}

TEST(ShowcaseSounds, TheHandsPickTheAttackSound) {
    struct Case {
        const char* name;
        net::WornSet worn;
        float r;
        std::optional<std::string_view> want;
    };
    // Bows, crossbows and light swords have their own sound whatever the draw: 0.9 would pick the
    // second swing for an ordinary weapon, yet the light sword keeps its own. For the rest the
    // draw chooses between two swings, 0.1 the first and 0.5 the second. A shield alone still
    // swings; bare hands are silent.
    const Case cases[] = {
        {"bow in the left hand", hands(w(4, 15), w(4, 0)), 0.9f, "Sound/eBow.wav"},
        {"light sword", hands(w(0, 10), {}), 0.9f, "Sound/eSwingLightSword.wav"},
        {"group 3 index 0", hands(w(3, 0), {}), 0.1f, "Sound/eSwingLightSword.wav"},
        {"crossbow with bolts", hands(w(4, 8), w(4, 7)), 0.1f, "Sound/eCrossbow.wav"},
        {"a sword, low draw", hands(w(0, 0), {}), 0.1f, "Sound/eSwingWeapon1.wav"},
        {"a sword, high draw", hands(w(0, 0), {}), 0.5f, "Sound/eSwingWeapon2.wav"},
        {"a shield only", hands({}, w(6, 0)), 0.7f, "Sound/eSwingWeapon2.wav"},
        {"empty hands", net::WornSet{}, 0.1f, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(attack_sound(c.worn, c.r), c.want) << c.name;
    const net::WornSet sword = hands(w(0, 0), {});
    EXPECT_EQ(cast_sound(41, sword, "Sound/sKnightSkill4.wav"), "Sound/sKnightSkill4.wav");
    // These skills stay silent even though a sound name is passed in.
    for (std::uint16_t quiet : {40, 51, 55, 77}) EXPECT_EQ(cast_sound(quiet, sword, "x.wav"), std::nullopt) << quiet;
    // For the bow skills 24 and 52 the hands decide and the passed name is not used: a bow gives
    // its own sound, a sword the first swing, empty hands nothing.
    EXPECT_EQ(cast_sound(24, hands(w(4, 15), w(4, 0)), "x.wav"), "Sound/eBow.wav");
    EXPECT_EQ(cast_sound(52, sword, "x.wav"), "Sound/eSwingWeapon1.wav") << "no random swing for the bow skills";
    EXPECT_EQ(cast_sound(52, net::WornSet{}, "x.wav"), std::nullopt);
    EXPECT_EQ(cast_sound(9, sword, ""), std::nullopt);
}

TEST(ShowcaseLabels, PresentPiecesInSlotOrder) {
    net::WornSet s = hands(w(4, 15), {});
    s[0]->level = 3;
    s[7] = w(12, 2);
    // Each piece prints as group/index+level. The empty slots between 0 and 7 leave no gap, just
    // the one blank between pieces.
    EXPECT_EQ(labels(s), "4/15+3 12/2+0");
    EXPECT_EQ(labels(net::WornSet{}), "");
}

}  // namespace
}  // namespace showcase
