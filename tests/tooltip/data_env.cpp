// The game data of the tooltip test program, written before the first lookup: a global text
// table (the odd records the text tests read, and short templates for the tooltip lines), a
// skill table, and the set, harmony and additional-option files the item tooltips read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/tables/tables.hpp"
#include "support/texts/texts.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "tooltip_fixture.hpp"

namespace tooltip_test {
namespace {

// clang-format off
const test_texts::Record TEXTS[] = {
    // Read by the text table tests.
    {40, ""},                    // wins over the built-in fallback
    {100, "first"},
    {100, "Blessed %s +%d"},     // the later record of an id wins
    {101, "\xE9p\xE9\x65 100%"},  // Latin-1 bytes: "épée 100%"
    {918, "obtained."},
    // Class names.
    {20, "Zori"}, {21, "Knight"}, {22, "Elf"}, {23, "Gladiator"}, {24, "Lord"},
    {25, "Zori II"}, {26, "Knight II"}, {27, "Elf II"},
    {1669, "Zori III"}, {1668, "Knight III"}, {1670, "Elf III"}, {1671, "Gladiator III"}, {1672, "Lord III"},
    {1687, "Summoner"}, {1688, "Summoner II"}, {1689, "Summoner III"}, {3150, "Fighter"}, {3151, "Fighter III"},
    // Resistances.
    {48, "Ice"}, {49, "Poison"}, {50, "Lightning"}, {51, "Fire"}, {52, "Earth"}, {53, "Wind"}, {54, "Water"},
    {72, "%s resistance +%d"},
    // Figures and options.
    {42, "Magic damage"}, {63, "Price: %s"}, {78, "Defense rate up"}, {79, "Wizardry: %d"},
    {84, "Twister (mana %d)"}, {86, "Death Stab (mana %d)"},
    {87, "Luck: soul success +25%%"}, {94, "Luck: critical damage +5%%"},
    {88, "Additional damage +%d"}, {89, "Additional wizardry +%d"}, {90, "Additional defense rate +%d"},
    {91, "Additional defense +%d"}, {92, "Life recovery %d%%"}, {1697, "Additional curse +%d"},
    {95, "Charges: %d"}, {1181, "Uses %d of %d"},
    {622, "Max life +4%"}, {623, "Max mana +4%"}, {624, "Damage decrease 4%"}, {625, "Reflect 5%"},
    {626, "Defense success rate +10%"}, {627, "Zen after hunting 30%, 30% more"},
    {628, "Excellent damage rate +10%"}, {629, "Damage +level/20"}, {630, "Damage +%d%%"},
    {631, "Wizardry +level/20"}, {632, "Wizardry +%d%%"}, {633, "Attack speed +%d"},
    {634, "Life after hunting"}, {635, "Mana after hunting"},
    {577, "Damage +%d%%"}, {578, "Absorb %d%%"}, {579, "Speed up"},
    {740, "Ignore defense %d%%"}, {741, "Return damage %d%%"}, {742, "Restore life %d%%"}, {954, "Wizardry +%d%%"},
    {1620, "Price: %s (%s before tax)"},
    {985, "Strength +%d"}, {987, "Vitality +%d"}, {572, "Bless an item up to +6"}, {1234, "Command +%d"}, {2184, "Extra damage +%d"}, {2185, "Extra defense +%d"},
    {1089, "Ancient"}, {159, "set option"}, {950, "Set strength +%d"}, {951, "Set agility +%d"},
    {952, "Set energy +%d"}, {953, "Set vitality +%d"}, {970, "Set double damage %d%%"}, {984, "Set defense +%d"},
    // Pets.
    {1187, "Revi Raraz"}, {1214, "Dark Raven"}, {201, "Exp %d/%d"}, {368, "Level"}, {698, "Command: %d"},
    {203, "Damage %d~%d rate %d"}, {1189, "Earthquake (mana %d)"}, {959, "Pet damage +%d"}, {744, "Speed +%d"},
    {1188, "Zen +%d%%"},
    // Per-kind lines.
    {730, "Quest item"}, {815, "Cannot be traded"}, {924, "Level %d reward"}, {926, "Trade it in"},
    {57, "Square"}, {58, "Castle"}, {935, "Levels"}, {198, "Fee"}, {1157, "Enter at the gate"},
    {1184, "Enter at the castle"}, {1123, "You need level %d"}, {157, "Heals %d"},
    {1928, "Ride skill (mana %d)"}, {1920, "Rivida"}, {1929, "No bonus yet"}, {1860, "Damage +%d%%"},
    {3088, "Event ticket"}, {1182, "Reward ready"}, {1183, "%d more for a reward"}, {2229, "Pumpkin luck +%d"},
    // The item help window.
    {160, "Item Help"}, {161, "Level"}, {162, "Damage"}, {163, "Bonus"}, {164, "Defense"}, {165, "Rate"},
    {166, " Str "}, {167, "Agi"}, {168, "Ene"}, {169, "Vit"}, {1738, "Cmd"}, {1931, "Req"},
};
// clang-format on

const std::string SKILLS[] = {"", "Poison", "Meteorite", "Lightning", "Fire Ball"};

// Set 3: five kinds of tier 1 (7/1 to 11/1); its lists name codes 0, 1, 24 (no line), 2 and 3,
// and the full set codes 21 and 22.
std::vector<std::uint8_t> set_types() {
    const test_tables::SetType types[] = {{7, 1, 3, 0}, {8, 1, 3, 0}, {9, 1, 3, 0}, {10, 1, 3, 0}, {11, 1, 3, 0},
                                          {0, 5, 255, 0}};
    return test_tables::set_types(types);
}

std::vector<std::uint8_t> set_options() {
    test_tables::SetRecord warrior{.number = 3, .name = "Warrior"};
    warrior.partial[0] = {{{0, 5}, {255, 0}}};
    warrior.partial[1] = {{{1, 6}, {255, 0}}};
    warrior.partial[2] = {{{24, 9}, {2, 7}}};
    warrior.partial[3] = {{{3, 8}, {255, 0}}};
    warrior.full = {{{21, 10}, {22, 11}, {255, 0}, {255, 0}, {255, 0}, {10, 0}}};
    const test_tables::SetRecord sets[] = {warrior};
    return test_tables::set_options(sets);
}

// Row 0 (weapons, option 1: minimum damage), row 26 (armour, option 7, shown with "%").
std::vector<std::uint8_t> harmony_rows() {
    test_tables::HarmonyRow weapon{.row = 0, .name = "Min damage"};
    test_tables::HarmonyRow rate{.row = 26, .name = "Defense success"};
    for (std::size_t i = 0; i < 14; ++i) {
        weapon.values[i] = std::int32_t(2 + i);
        rate.values[i] = std::int32_t(i) - 1;  // level 0 reads -1
    }
    const test_tables::HarmonyRow rows[] = {weapon, rate};
    return test_tables::harmony(rows);
}

std::vector<std::uint8_t> add_options() {
    const test_tables::AddOption kinds[] = {{0, 0, 1, 5, 9, 3}, {14, 46, 1, 30, 0, 0}};
    return test_tables::add_options(kinds);
}

class TooltipData : public ::testing::Environment {
public:
    void SetUp() override {
        const std::filesystem::path d = dir_.path();
        test_formats::write(d / tooltip::TEXT_TABLE_FILE, test_texts::text_table(TEXTS));
        test_formats::write(d / tooltip::SKILL_TABLE_FILE, test_texts::skill_table(SKILLS));
        test_formats::write(d / "Local" / "ItemSetType.bmd", set_types());
        test_formats::write(d / "Local" / "Eng" / "ItemSetOption_Eng.bmd", set_options());
        test_formats::write(d / "Local" / "Eng" / "JewelOfHarmonyOption_eng.bmd", harmony_rows());
        test_formats::write(d / "Local" / "ItemAddOption.bmd", add_options());
        ::setenv("VORN_DATA", d.c_str(), 1);
    }

private:
    support::TempDir dir_{"tooltip"};
};

const auto* const DATA = ::testing::AddGlobalTestEnvironment(new TooltipData);

}  // namespace
}  // namespace tooltip_test
