// The game data of the chat tests: a global text table with the loot words and the notice
// frame, written before any test looks a text up.
#include <gtest/gtest.h>

#include "support/texts/data_env.hpp"

namespace {

const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv(
    "chat", {{918, "obtained"}, {224, "Zen"},          {483, "[Notice] %s"},   {258, "/Handel"},
             {259, "/tausch"},  {256, "/gruppe"},      {254, "/gilde"},        {255, "Already in a guild"}, {248, "/gildenkrieg"},
             {249, "/fussball"}, {1150, "Not on this map"}, {478, "Trade from level 6"},
             {476, "%s is asked to join"}, {755, "Filter set"}, {756, "Filter cleared"},
             {267, "Whispers off"}, {268, "Whispers on"}, {312, "grins"}, {253, "Level %d needed"},
             {423, "Not enough zen"}, {1121, "Not now"}, {2704, "Duels from level %d"},
             {1685, "System messages"}, {751, "Size"}}));

}  // namespace
