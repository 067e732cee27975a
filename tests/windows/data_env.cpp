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
                {168, " Energy "}}));
const auto* const READ = ::testing::AddGlobalTestEnvironment(new ReadNow);

}  // namespace
