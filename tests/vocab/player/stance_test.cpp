// Stances, plain attacks, reach and action speeds for hands, mounts, wings and maps.
#include "vocab/player/stance.hpp"

#include <gtest/gtest.h>

#include <bit>

#include "support/digest/digest.hpp"

namespace {

using namespace player;
using W = net::Worn;

// Slots not listed stay value-initialized, so a bare look can be written as {} in the tables
// below.
net::WornSet gear(std::initializer_list<std::pair<Slot, W>> items) {
    net::WornSet s{};
    for (auto [slot, w] : items) s[slot] = w;
    return s;
}

// The group comes first here but second in Worn, so item(4, 8) is Worn{8, 4}.
W item(std::uint8_t group, std::uint16_t index) { return W{index, group}; }

struct StanceCase {
    const char* name;
    std::uint32_t class_;
    net::WornSet look;
    bool safe, unarmed;
    Act idle, walk, run;
    // Just the action number; the loop below pairs it with one speed shared by all rows.
    std::uint64_t attack;
};

constexpr float ABOVE_7_5 = 7.5000005f;

TEST(Stance, ByHandsMountsAndWings) {
    // Rows that differ in one thing show which rule wins. The unarmed row has the idle, walk and
    // run of bare hands but keeps the sword's attack 39, and the row with wings in a safe place
    // matches the plain one-handed sword. Rivida with both a bow and a crossbow takes the bow's
    // actions.
    const StanceCase cases[] = {
        {"bare", 2, {}, false, false, {1, 7}, {15, 8.25f}, {25, 8.5f}, 38},
        {"bare elf", 3, {}, false, false, {2, 7}, {16, 8.25f}, {25, 8.5f}, 38},
        {"great sword 21", 2, gear({{RIGHT, item(0, 21)}}), false, false, {142, 6}, {143, ABOVE_7_5}, {144, ABOVE_7_5}, 145},
        {"great sword 31", 2, gear({{RIGHT, item(0, 31)}}), false, false, {142, 6}, {143, ABOVE_7_5}, {144, ABOVE_7_5}, 145},
        {"two-handed sword", 2, gear({{RIGHT, item(0, 9)}}), false, false, {5, 6}, {18, 8.25f}, {28, 8.5f}, 43},
        {"two-handed axe", 2, gear({{RIGHT, item(1, 5)}}), false, false, {5, 6}, {18, 8.25f}, {28, 8.5f}, 43},
        {"one-handed sword", 2, gear({{RIGHT, item(0, 1)}}), false, false, {4, 6.5f}, {17, 8.25f}, {26, 8.5f}, 39},
        {"two swords", 2, gear({{RIGHT, item(0, 1)}, {LEFT, item(0, 2)}}), false, false, {4, 6.5f}, {17, 8.25f}, {27, 8.5f}, 39},
        {"sword and shield", 2, gear({{RIGHT, item(2, 0)}, {LEFT, item(6, 1)}}), false, false, {4, 6.5f}, {17, 8.25f}, {26, 8.5f}, 39},
        {"spear 1", 2, gear({{RIGHT, item(3, 1)}}), false, false, {6, 6}, {19, 8.25f}, {29, 8.5f}, 46},
        {"spear 2", 2, gear({{RIGHT, item(3, 2)}}), false, false, {6, 6}, {20, 8.25f}, {29, 8.5f}, 46},
        {"other two-handed spear", 2, gear({{RIGHT, item(3, 3)}}), false, false, {7, 7}, {20, 8.25f}, {29, 8.5f}, 47},
        {"one-handed spear", 2, gear({{RIGHT, item(3, 12)}}), false, false, {4, 6.5f}, {20, 8.25f}, {29, 8.5f}, 47},
        {"two-handed staff", 1, gear({{RIGHT, item(5, 1)}}), false, false, {7, 7}, {20, 8.25f}, {29, 8.5f}, 148},
        {"one-handed staff", 1, gear({{RIGHT, item(5, 0)}}), false, false, {4, 6.5f}, {17, 8.25f}, {26, 8.5f}, 39},
        {"bow in the left hand", 3, gear({{LEFT, item(4, 0)}}), false, false, {8, 5.5f}, {21, 8.25f}, {30, 8.5f}, 50},
        {"crossbow", 3, gear({{RIGHT, item(4, 8)}}), false, false, {9, 5.5f}, {22, 8.25f}, {31, 8.5f}, 51},
        {"a shield in the right hand", 2, gear({{RIGHT, item(6, 1)}}), false, false, {1, 7}, {15, 8.25f}, {25, 8.5f}, 38},
        {"shield alone keeps the defaults", 2, gear({{LEFT, item(6, 1)}}), false, false, {1, 7}, {15, 8.25f}, {25, 8.5f}, 38},
        {"bow with wings", 3, gear({{LEFT, item(4, 0)}, {WINGS, item(12, 0)}}), false, false, {11, 7}, {34, 8.5f}, {34, 8.5f}, 52},
        {"crossbow with wings", 3, gear({{RIGHT, item(4, 8)}, {WINGS, item(12, 0)}}), false, false, {12, 7}, {35, 8.5f}, {35, 8.5f}, 53},
        {"unarmed in town", 2, gear({{RIGHT, item(0, 1)}}), true, true, {1, 7}, {15, 8.25f}, {25, 8.5f}, 39},
        {"safe: winged walks on foot", 2, gear({{RIGHT, item(0, 1)}, {WINGS, item(12, 1)}}), true, false, {4, 6.5f}, {17, 8.25f}, {26, 8.5f}, 39},
        {"Revi Raraz", 5, gear({{PET, item(13, 4)}}), false, false, {78, ABOVE_7_5}, {79, 8.25f}, {79, 8.25f}, 84},
        {"horn, empty hands", 2, gear({{PET, item(13, 2)}}), false, false, {13, 7}, {36, 8.5f}, {36, 8.5f}, 54},
        {"horn with a spear", 2, gear({{RIGHT, item(3, 3)}, {PET, item(13, 3)}}), false, false, {14, 7}, {37, 8.5f}, {37, 8.5f}, 56},
        {"Rivida: bow beats crossbow", 3, gear({{RIGHT, item(4, 8)}, {LEFT, item(4, 0)}, {PET, item(13, 37)}}), false,
         false, {123, 10}, {129, 11.25f}, {121, 17.75f}, 101},
        {"Rivida, bare, Dark Lord", 5, gear({{PET, item(13, 37)}}), false, false, {122, 10}, {126, 11.25f}, {110, 17.75f}, 93},
        {"Rivida, sword, Magic Gladiator", 4, gear({{RIGHT, item(0, 1)}, {PET, item(13, 37)}}), false, false, {124, 10},
         {128, 11.25f}, {116, 17.75f}, 100},
        {"Rivida, shield, Elf", 3, gear({{LEFT, item(6, 1)}, {PET, item(13, 37)}}), false, false, {125, 10}, {129, 11.25f},
         {121, 17.75f}, 100},
    };
    for (const auto& c : cases) {
        const Stance s = stance_at(c.class_, c.look, c.safe, c.unarmed);
        EXPECT_EQ(s.idle, c.idle) << c.name;
        EXPECT_EQ(s.walk, c.walk) << c.name;
        EXPECT_EQ(s.run, c.run) << c.name;
        // The stance carries a flat 6.25 even where action_speed differs: action 38 without any
        // stats comes to 25 * 0.6 = 15 there.
        EXPECT_EQ(s.attack, (Act{c.attack, 6.25f})) << c.name;
    }
}

TEST(Stance, MapsAndTheRaven) {
    const auto raven = gear({{LEFT, item(13, 5)}});
    // The look and flags are the same in these three calls, so the map alone decides between the
    // raven's idle 76 and the bare-handed idle 1.
    EXPECT_EQ(stance_on(0, 2, raven, true, true).idle, (Act{76, 7.5000005f}));
    EXPECT_EQ(stance_on(53, 2, raven, true, true).idle.action, 1u) << "not on map 53";
    EXPECT_EQ(stance_on(18, 2, raven, true, true).idle.action, 1u);
    // Map 7 replaces walk and run with swimming, but wings come first: the next check gets 34, the
    // same winged walk as in the table above.
    const Stance swim = stance_on(7, 2, {}, false, false);
    EXPECT_EQ(swim.walk, (Act{24, 8.75f}));
    EXPECT_EQ(swim.run, (Act{33, 8.75f}));
    EXPECT_EQ(stance_on(7, 2, gear({{WINGS, item(12, 0)}}), false, false).walk.action, 34u) << "flies";
    const Stance horn = stance_on(8, 2, gear({{PET, item(13, 3)}}), false, false);
    // On map 8 the horn's walk is its idle action, not the 36 or 37 seen in the table above.
    EXPECT_EQ(horn.walk, horn.idle);
    EXPECT_TRUE(unarmed_on(0, true));
    // The flag alone is not enough, because map 12 keeps the weapons in hand.
    EXPECT_FALSE(unarmed_on(12, true));
    EXPECT_FALSE(unarmed_on(0, false));
}

TEST(Attack, SwingVariants) {
    const auto twin = gear({{RIGHT, item(0, 1)}, {LEFT, item(0, 2)}});
    std::vector<std::uint64_t> got;
    // The last argument picks the swing. Two swords repeat after four, so n = 4 gives 39 again.
    for (std::uint32_t n = 0; n < 5; ++n) got.push_back(attack(2, twin, false, n));
    EXPECT_EQ(got, (std::vector<std::uint64_t>{39, 41, 40, 42, 39}));
    EXPECT_EQ(attack(2, gear({{RIGHT, item(3, 7)}}), false, 4), 48u);
    // A sword in the left hand alone gives 42 at n = 1, where two swords give 41.
    EXPECT_EQ(attack(2, gear({{LEFT, item(0, 1)}}), false, 1), 42u);
    EXPECT_EQ(attack(2, gear({{RIGHT, item(4, 8)}, {WINGS, item(12, 0)}}), false, 0), 53u);
}

TEST(Reach, RangedHandsOnly) {
    EXPECT_EQ(reach({}), 1u);
    // Ammunition shares group 4 with the bows, so a test of the group alone would wrongly give it
    // a long reach.
    EXPECT_EQ(reach(gear({{LEFT, item(4, 15)}})), 1u) << "arrows alone";
    // Only a lower bound is checked, so the bow's exact reach may change without breaking this.
    EXPECT_GE(reach(gear({{LEFT, item(4, 0)}})), 6u);
}

TEST(ActionSpeed, StatsAndSteps) {
    // The speed is 25 * (base + factor * stat), with attack speed as the second argument and magic
    // speed as the third. Both are zero here, which leaves the base: 25 * 0.25 = 6.25.
    EXPECT_FLOAT_EQ(*action_speed(39, 0, 0), 6.25f);
    EXPECT_FLOAT_EQ(*action_speed(38, 100, 0), 25.0f * (0.6f + 0.4f));
    // 520 lies in the 509 to 549 run of the attack factor, hence 0.0026: 25 * (0.25 + 1.352) =
    // 40.05.
    EXPECT_FLOAT_EQ(*action_speed(39, 520, 0), 25.0f * (0.25f + 0.0026f * 520));
    EXPECT_FLOAT_EQ(*action_speed(72, 0, 3010), 25.0f * (0.5f + 0.0009f * 3010));
    // One point past the last step the factor falls to 0.00081, so the speed drops from about 80.2
    // at 3010 to about 73.5 at 3011.
    EXPECT_FLOAT_EQ(*action_speed(72, 0, 3011), 25.0f * (0.5f + 0.00081f * 3011));
    EXPECT_FLOAT_EQ(*action_speed(72, 0, 480), 25.0f * (0.5f + 0.002f * 480));
    // Action 150 takes magic speed but runs it through the attack factor, so 520 gives the same
    // 40.05 as attack speed does for action 39.
    EXPECT_FLOAT_EQ(*action_speed(150, 0, 520), 25.0f * (0.25f + 0.0026f * 520));
    // These actions have no speed of their own and give an empty optional even when both stats are
    // set, so callers must check before dereferencing.
    for (std::uint64_t none : {0u, 37u, 66u, 73u, 81u, 110u, 140u, 156u}) EXPECT_FALSE(action_speed(none, 10, 10)) << none;
}

// Runs of equal factor over every speed value: "lo|hi|factor".
template <class F>
support::TableDigest factor_runs(F factor) {
    support::TableDigest d;
    std::uint32_t lo = 0;
    // The loop goes one past the largest 16-bit value so that the last run is closed and written
    // too.
    for (std::uint32_t v = 1; v <= 0x10000; ++v) {
        const float f = factor(std::uint16_t(lo));
        // The range check must come first: 0x10000 cast to 16 bits wraps to 0, and its factor
        // could equal the current one and lose the last row. Comparing bits splits runs at the
        // smallest difference.
        if (v < 0x10000 && std::bit_cast<std::uint32_t>(factor(std::uint16_t(v))) == std::bit_cast<std::uint32_t>(f)) continue;
        // Both ends are inclusive. For the attack factor the first change shows at v = 509, which
        // writes 0 to 508.
        d.row(lo, v - 1, f);
        lo = v;
    }
    return d;
}

TEST(ActionSpeed, MagicFactorMatchesTheDesignTable) {
    const support::TableDigest d = factor_runs(magic_factor);
    EXPECT_EQ(d.rows(), 19u) << "13 steps, 0.002 below and in the 5 gaps, 0.00081 above";
    EXPECT_TRUE(d.check("58b080f6dc701b40"));
    const support::TableDigest a = factor_runs(attack_factor);
    // This table is short enough to compare as text. The factor 0.004 stands in two rows because a
    // run only joins neighbouring values, and from 751 up it returns to the starting factor.
    EXPECT_EQ(std::vector<std::string>(a.texts().begin(), a.texts().end()),
              (std::vector<std::string>{"0|508|0.004\n", "509|549|0.0026\n", "550|750|0.0017\n", "751|65535|0.004\n"}));
}

// Each action with a speed: "action|base|term", the term told apart by which stat moves it
// (A: attack speed; M: magic speed through its stepped factor; fA(magic): magic speed through
// the attack factor).
TEST(ActionSpeed, ActionsMatchTheDesignTable) {
    support::TableDigest d;
    // Actions without a speed are skipped, so the rows hold just those that have one.
    for (std::uint64_t action = 0; action < 1000; ++action) {
        const auto still = action_speed(action, 0, 0);
        if (!still) continue;
        // Taking off the base and dividing by 25 leaves factor * 500, which is 1 for the magic
        // factor and 2 for the attack factor. The stat must be one where the two factors differ,
        // or the terms could not be told apart.
        const float by_magic = (*action_speed(action, 0, 500) - *still) / 25.0f;  // fM(500) 0.002, fA(500) 0.004
        // Attack speed is tried first, so an action that it moves is marked A whatever magic speed
        // does.
        const char* term = *action_speed(action, 100, 0) != *still ? "A"
                           : std::abs(by_magic - 1.0f) < 0.01f     ? "M"
                           : std::abs(by_magic - 2.0f) < 0.01f     ? "fA(magic)"
                                                                   : "?";
        // Dividing by 25 gives back the base, for example 6.25 / 25 = 0.25 for action 39.
        d.row(action, *still / 25.0f, term);
    }
    // A wrong count points to an action that gained or lost its speed, which a digest mismatch
    // alone would not tell.
    EXPECT_EQ(d.rows(), 62u);
    EXPECT_TRUE(d.check("6ee328e10ea3dd6a"));
}

}  // namespace
