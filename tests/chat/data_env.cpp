// The game data of the chat tests: a global text table with the loot words and the notice
// frame, written before any test looks a text up.
#include <gtest/gtest.h>

#include "support/texts/data_env.hpp"

namespace {

const auto* const DATA = ::testing::AddGlobalTestEnvironment(
    new test_texts::DataEnv("chat", {{918, "obtained"}, {224, "Zen"}, {483, "[Notice] %s"}}));

}  // namespace
