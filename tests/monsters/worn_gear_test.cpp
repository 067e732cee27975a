// Archers' bows and the player-shaped NPCs' gear in look-block form.
#include "monsters/worn_gear.hpp"

#include <gtest/gtest.h>

namespace {

// Takes group before index, the reverse of net::Worn, and leaves the last two members at 0 and
// false.
net::Worn piece(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    return net::Worn{index, group, level, 0, false};
}

// Slot 0 is the main hand and slot 1 the off hand. Whole sets are compared, so the remaining slots
// must be empty as well.
TEST(MonsterWornGear, Archers) {
    monsters::WornGear only_off{};
    only_off[1] = piece(4, 2);
    EXPECT_EQ(monsters::archer(15), only_off);
    monsters::WornGear only_main{};
    only_main[0] = piece(4, 10);
    EXPECT_EQ(monsters::archer(29), only_main);
    monsters::WornGear soldier{};
    soldier[1] = piece(4, 14);
    EXPECT_EQ(monsters::archer(151), soldier);
    for (int n : {14, 0, 64, 85, 1173}) EXPECT_FALSE(monsters::archer(static_cast<std::uint16_t>(n))) << n;
}

// Presence is asserted before the wizard and the elf are dereferenced. The elf's hands must be
// empty even though other slots are filled, and ignores_safe_zone differs between the two.
TEST(MonsterWornGear, PlayerShapedNpcs) {
    const auto wizard = monsters::npc_gear(34);
    ASSERT_TRUE(wizard);
    EXPECT_FLOAT_EQ(wizard->scale, 0.9f);
    EXPECT_FALSE(wizard->ignores_safe_zone);
    monsters::WornGear want{};
    want[0] = piece(5, 5);
    want[1] = piece(6, 14);
    // Slots 2 to 6 hold groups 7 to 11, so the slot is the group less 5: i = 4 puts piece(11, 3,
    // 9) in slot 6. The elf's piece of group 12 in slot 7 follows the same step.
    for (std::uint8_t i = 0; i < 5; ++i) want[2 + i] = piece(7 + i, 3, 9);
    EXPECT_EQ(wizard->worn, want);

    const auto elf = monsters::npc_gear(257);
    ASSERT_TRUE(elf);
    EXPECT_FLOAT_EQ(elf->scale, 1.0f);
    EXPECT_TRUE(elf->ignores_safe_zone);
    EXPECT_FALSE(elf->worn[0]);
    EXPECT_FALSE(elf->worn[1]);
    EXPECT_EQ(elf->worn[3], piece(8, 24, 13));
    EXPECT_EQ(elf->worn[7], piece(12, 3));
    EXPECT_FALSE(elf->worn[8]);

    EXPECT_EQ(monsters::npc_gear(229)->worn[0], piece(3, 7, 8));
    EXPECT_EQ(monsters::npc_gear(229)->worn[6], piece(11, 9, 7));
    EXPECT_EQ(monsters::npc_gear(247)->worn[1], piece(4, 7));
    EXPECT_FALSE(monsters::npc_gear(371)->worn[0]);
    // 236 and 705 have body parts in the look table but no gear here, so having parts does not
    // imply having gear.
    for (int n : {14, 230, 236, 705}) EXPECT_FALSE(monsters::npc_gear(static_cast<std::uint16_t>(n))) << n;
}

}  // namespace
