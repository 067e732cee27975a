// Stances, plain attacks, reach and action speeds for hands, mounts, wings and maps.
#include "vocab/player/stance.hpp"

#include <gtest/gtest.h>

namespace {

using namespace player;
using W = net::Worn;

// Slots not named in the list stay empty, and a slot named twice keeps its last item. An empty
// list therefore means bare hands, no mount and no wings.
net::WornSet gear(std::initializer_list<std::pair<Slot, W>> items) {
    net::WornSet s{};
    for (auto [slot, w] : items) s[slot] = w;
    return s;
}

// The arguments come group first, while W is filled index first: item(4, 8) becomes W{8, 4}.
// Swapping them here would change the gear in every row below.
W item(std::uint8_t group, std::uint16_t index) { return W{index, group}; }

// The four numbers are actions, not speeds. The look is worn as given, and the two flags go
// straight to stance_at as its last arguments.
struct StanceCase {
    const char* name;
    std::uint32_t class_;
    net::WornSet look;
    bool safe, unarmed;
    std::uint64_t idle, walk, run, attack;
};

TEST(Stance, ByHandsMountsAndWings) {
    const StanceCase cases[] = {
        {"bare", 2, {}, false, false, 1, 15, 25, 38},
        {"bare elf", 3, {}, false, false, 2, 16, 25, 38},
        {"one-handed sword", 2, gear({{RIGHT, item(0, 1)}}), false, false, 4, 17, 26, 39},
        {"two swords", 2, gear({{RIGHT, item(0, 1)}, {LEFT, item(0, 2)}}), false, false, 4, 17, 27, 39},
        {"bow in the left hand", 3, gear({{LEFT, item(4, 0)}}), false, false, 8, 21, 30, 50},
        {"bow with wings", 3, gear({{LEFT, item(4, 0)}, {WINGS, item(12, 0)}}), false, false, 11, 34, 34, 52},
        {"shield alone keeps the defaults", 2, gear({{LEFT, item(6, 1)}}), false, false, 1, 15, 25, 38},
        {"crossbow", 3, gear({{RIGHT, item(4, 8)}}), false, false, 9, 22, 31, 51},
        {"spear 1", 2, gear({{RIGHT, item(3, 1)}}), false, false, 6, 19, 29, 46},
        {"unarmed in town", 2, gear({{RIGHT, item(0, 1)}}), true, true, 1, 15, 25, 39},
        {"safe: winged walks on foot", 2, gear({{RIGHT, item(0, 1)}, {WINGS, item(12, 1)}}), true, false, 4, 17, 26, 39},
        {"Revi Raraz", 5, gear({{PET, item(13, 4)}}), false, false, 78, 79, 79, 84},
        {"horn, empty hands", 2, gear({{PET, item(13, 2)}}), false, false, 13, 36, 36, 54},
        {"horn with a spear", 2, gear({{RIGHT, item(3, 3)}, {PET, item(13, 3)}}), false, false, 14, 37, 37, 56},
        {"Rivida: bow beats crossbow", 3, gear({{RIGHT, item(4, 8)}, {LEFT, item(4, 0)}, {PET, item(13, 37)}}), false,
         false, 123, 129, 121, 101},
        {"Rivida, bare, Dark Lord", 5, gear({{PET, item(13, 37)}}), false, false, 122, 126, 110, 93},
    };
    for (const auto& c : cases) {
        // idle, walk and run are compared by action alone, so a row says nothing of their speeds.
        // The attack is compared as a whole Act, so each row also holds its speed at 6.25.
        const Stance s = stance_at(c.class_, c.look, c.safe, c.unarmed);
        EXPECT_EQ(s.idle.action, c.idle) << c.name;
        EXPECT_EQ(s.walk.action, c.walk) << c.name;
        EXPECT_EQ(s.run.action, c.run) << c.name;
        EXPECT_EQ(s.attack, (Act{c.attack, 6.25f})) << c.name;
    }
}

// The map number comes first in stance_on. The same raven, safe and unarmed, idles with action 76
// on map 0 but falls back to the bare idle 1 on maps 53 and 18.
TEST(Stance, MapsAndTheRaven) {
    const auto raven = gear({{LEFT, item(13, 5)}});
    // 7.5000005f is the next float above 7.5, so the literal must not be rounded when it is
    // copied.
    EXPECT_EQ(stance_on(0, 2, raven, true, true).idle, (Act{76, 7.5000005f}));
    EXPECT_EQ(stance_on(53, 2, raven, true, true).idle.action, 1u) << "not on map 53";
    EXPECT_EQ(stance_on(18, 2, raven, true, true).idle.action, 1u);
    const Stance swim = stance_on(7, 2, {}, false, false);
    EXPECT_EQ(swim.walk, (Act{24, 8.75f}));
    EXPECT_EQ(swim.run, (Act{33, 8.75f}));
    // Wings win over the map's own walk: on map 7 the walk is 34 instead of the 24 seen without
    // them.
    EXPECT_EQ(stance_on(7, 2, gear({{WINGS, item(12, 0)}}), false, false).walk.action, 34u) << "flies";
    // Walk and idle are compared whole, so on map 8 this mount moves with the idle's action and
    // its speed.
    const Stance horn = stance_on(8, 2, gear({{PET, item(13, 3)}}), false, false);
    EXPECT_EQ(horn.walk, horn.idle);
    EXPECT_TRUE(unarmed_on(0, true));
    EXPECT_FALSE(unarmed_on(12, true));
    EXPECT_FALSE(unarmed_on(0, false));
}

// The last argument numbers the swing. With two swords the actions run 39, 41, 40, 42 and start
// over, so swing 4 is 39 again, like swing 0.
TEST(Attack, SwingVariants) {
    const auto twin = gear({{RIGHT, item(0, 1)}, {LEFT, item(0, 2)}});
    std::vector<std::uint64_t> got;
    for (std::uint32_t n = 0; n < 5; ++n) got.push_back(attack(2, twin, false, n));
    EXPECT_EQ(got, (std::vector<std::uint64_t>{39, 41, 40, 42, 39}));
    EXPECT_EQ(attack(2, gear({{RIGHT, item(3, 7)}}), false, 4), 48u);
    EXPECT_EQ(attack(2, gear({{LEFT, item(0, 1)}}), false, 1), 42u);
    EXPECT_EQ(attack(2, gear({{RIGHT, item(4, 8)}, {WINGS, item(12, 0)}}), false, 0), 53u);
}

TEST(Reach, RangedHandsOnly) {
    EXPECT_EQ(reach({}), 1u);
    EXPECT_EQ(reach(gear({{LEFT, item(4, 15)}})), 1u) << "arrows alone";
    EXPECT_GE(reach(gear({{LEFT, item(4, 0)}})), 6u);
}

// The dereferences need a value, and the loop at the end lists actions that have none. Action 39
// with both stats at 0 gives 25 x 0.25 = 6.25.
TEST(ActionSpeed, StatsAndSteps) {
    EXPECT_FLOAT_EQ(*action_speed(39, 0, 0), 6.25f);
    EXPECT_FLOAT_EQ(*action_speed(38, 100, 0), 25.0f * (0.6f + 0.4f));
    EXPECT_FLOAT_EQ(*action_speed(39, 520, 0), 25.0f * (0.25f + 0.0026f * 520));
    // The factor changes between 3010 and 3011, and the speed drops there: 25 x 3.209 = 80.2
    // before, 25 x 2.939 = 73.5 after. At 480 a third factor applies, giving 25 x 1.46 = 36.5.
    EXPECT_FLOAT_EQ(*action_speed(72, 0, 3010), 25.0f * (0.5f + 0.0009f * 3010));
    EXPECT_FLOAT_EQ(*action_speed(72, 0, 3011), 25.0f * (0.5f + 0.00081f * 3011));
    EXPECT_FLOAT_EQ(*action_speed(72, 0, 480), 25.0f * (0.5f + 0.002f * 480));
    EXPECT_FLOAT_EQ(*action_speed(150, 0, 520), 25.0f * (0.25f + 0.0026f * 520));
    for (std::uint64_t none : {0u, 37u, 66u, 73u, 81u, 110u, 140u, 156u}) EXPECT_FALSE(action_speed(none, 10, 10)) << none;
}

}  // namespace
