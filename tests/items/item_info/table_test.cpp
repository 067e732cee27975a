// The item definition table at once, through the public lookup: which kinds exist with which
// names, two-handed flags, wing tiers, ancient stats and resistances, and every column of the
// kinds whose figures are given in full, as digests worked out from the design table.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "items/item_info/info.hpp"
#include "support/digest/digest.hpp"

namespace {

using item_info::Info;

std::string kind_name(unsigned group, unsigned number) { return std::to_string(group) + "/" + std::to_string(number); }

std::array<unsigned, 7> resistances(const Info& i) {
    return {i.resist_ice, i.resist_poison, i.resist_lightning, i.resist_fire, i.resist_earth, i.resist_wind, i.resist_water};
}

TEST(ItemInfoTable, KindsNamesAndFlagsMatchTheDesignTable) {
    support::TableDigest d;
    for (unsigned group = 0; group <= 16; ++group)  // 16: past the last group
        for (unsigned number = 0; number < 4096; ++number)
            if (auto i = item_info::info(std::uint8_t(group), std::uint16_t(number)))
                d.row(kind_name(group, number), i->name, i->two_handed, i->wing_tier, i->ancient_stat, resistances(*i));
    EXPECT_EQ(d.rows(), 949u);
    EXPECT_TRUE(d.check("a9f3b436a82a9a3c"));
}

TEST(ItemInfoTable, KindsGivenInFullMatchTheDesignTable) {
    const std::pair<std::uint8_t, std::uint16_t> given[] = {
        {0, 0},  {0, 9},  {0, 19},  {0, 21},  {0, 32},  {2, 8},   {4, 7},   {4, 17},  {5, 0},  {5, 21},
        {6, 0},  {7, 0},  {7, 59},  {7, 62},  {10, 0},  {11, 0},  {12, 0},  {12, 36}, {12, 11}, {12, 22},
        {12, 118}, {12, 130}, {13, 4}, {13, 8}, {13, 37}, {13, 42}, {14, 0}, {15, 0}, {15, 28},
    };
    support::TableDigest d;
    for (auto [group, number] : given) {
        const auto i = item_info::info(group, number);
        ASSERT_TRUE(i) << kind_name(group, number);
        const std::array<unsigned, 33> columns = {
            i->damage_min, i->damage_max, i->strength, i->agility, i->energy, i->vitality, i->command,
            i->req_level, i->item_level, i->durability, i->magic_durability, i->attack_speed, i->magic_power,
            i->defense, i->defense_rate, i->walk_speed, i->skill, i->dark_wizard, i->dark_knight, i->elf,
            i->magic_gladiator, i->dark_lord, i->summoner, i->rage_fighter, i->resist_ice, i->resist_poison,
            i->resist_lightning, i->resist_fire, i->resist_earth, i->resist_wind, i->resist_water, i->wing_tier,
            i->ancient_stat,
        };
        d.row(kind_name(group, number), i->name, columns, i->two_handed);
    }
    EXPECT_EQ(d.rows(), 29u);
    EXPECT_TRUE(d.check("690f902b9a55e9a6"));
}

}  // namespace
