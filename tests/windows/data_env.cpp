// The game data of the window tests: a global text table with the refusals, questions and
// tooltip texts the windows show, written and read before the first test.
#include <gtest/gtest.h>

#include "support/texts/data_env.hpp"

namespace {

// Reads the table at once: the window fixtures point VORN_DATA at folders of their own.
struct ReadNow : ::testing::Environment {
    void SetUp() override { (void)tooltip::text_table(); }
};

const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv(
    "windows", {{269, "Too valuable to drop"}, {2217, "Harmony items stay"},  {749, "Fruits from level 10"},
                {1905, "For the Dark Lord"},   {3148, "Too much zen"},        {2211, "Harmony items are not sold"},
                {668, "Not sold here"},        {536, "Valuable item."},      {537, "Sell it?"},
                {538, "It cannot be bought back."}, {1865, "Repair the horn?"}, {238, "Repair: %s zen"},
                {1089, "Set"},                 {159, "Options"},              {230, "Store"}}));
const auto* const READ = ::testing::AddGlobalTestEnvironment(new ReadNow);

}  // namespace
