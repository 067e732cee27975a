// The game data of the window tests: a global text table with the refusals, questions and
// tooltip texts the windows show and two ancient sets, written and read before the first test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "items/item_info/sets.hpp"
#include "support/tables/tables.hpp"
#include "support/texts/data_env.hpp"

namespace {

// Two ancient sets beside the texts: Warrior (set 3: helm, armour and pants 1) and Guard
// (set 4: gloves and boots 1), each with its options.
void write_sets(const std::filesystem::path& data) {
    const test_tables::SetType kinds[] = {{7, 1, 3, 0}, {8, 1, 3, 0}, {9, 1, 3, 0}, {10, 1, 4, 0}, {11, 1, 4, 0}};
    test_tables::SetRecord warrior{.number = 3, .name = "Warrior"};
    warrior.partial[0] = {{{1, 10}, {255, 0}}};
    warrior.full = {{{11, 1}, {255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}}};
    test_tables::SetRecord guard{.number = 4, .name = "Guard"};
    guard.partial[0] = {{{2, 20}, {255, 0}}};
    const test_tables::SetRecord sets[] = {warrior, guard};
    auto put = [](const std::filesystem::path& p, const test_tables::Bytes& b) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    put(data / "Local" / "ItemSetType.bmd", test_tables::set_types(kinds));
    put(data / "Local" / "Eng" / "ItemSetOption_Eng.bmd", test_tables::set_options(sets));
}

// Reads the tables at once: the window fixtures point VORN_DATA at folders of their own.
struct ReadNow : ::testing::Environment {
    void SetUp() override {
        write_sets(std::getenv("VORN_DATA"));
        (void)tooltip::text_table();
        (void)item_info::set();
    }
};

const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv(
    "windows", {{269, "Too valuable to drop"}, {2217, "Harmony items stay"},  {749, "Fruits from level 10"},
                {1905, "For the Dark Lord"},   {3148, "Too much zen"},        {2211, "Harmony items are not sold"},
                {668, "Not sold here"},        {536, "Valuable item."},      {537, "Sell it?"},
                {538, "It cannot be bought back."}, {1865, "Repair the horn?"}, {238, "Repair: %s zen"},
                {1089, "Set"},                 {159, "Options"},              {230, "Store"},
                {168, " Energy "},             {166, " Strength "},           {167, "Agility"},
                {169, "Vitality"},             {1900, "Command"},             {200, "Level: %d"},
                {201, "Exp: %u/%u"},           {203, "Damage %d~%d rate %d"}, {204, "Damage %d~%d"},
                {206, "Def %d rate %d+%d"},    {207, "Def %d (%d)"},          {208, "Def %d rate %d"},
                {209, "Def %d"},               {211, "HP %d/%d"},             {213, "MP %d/%d"},
                {215, "Wiz %d~%d (+%d)"},      {216, "Wiz %d~%d"},            {217, "Points: %d"},
                {64, "Speed %d"},              {582, "Skill %d%%"},           {2044, "PvP attack %d"},
                {2045, "PvP defense %d"},      {1412, "Added"},               {1903, "Taken"},
                {1907, "Rates %d%%/%d%%"},     {1912, "Too many fruits"},     {461, "%s season %d"},
                {234, "Vault"},                {240, "open"},                 {241, "locked"},
                {420, "How much zen goes into the vault?"}, {421, "How much zen comes out?"},
                {423, "Not enough zen"},
                {20, "C20"}, {21, "C21"}, {22, "C22"}, {23, "C23"}, {24, "C24"}, {25, "C25"}, {26, "C26"},
                {27, "C27"}, {1668, "C1668"}, {1669, "C1669"}, {1670, "C1670"}, {1671, "C1671"}, {1672, "C1672"}}));
const auto* const READ = ::testing::AddGlobalTestEnvironment(new ReadNow);

}  // namespace
