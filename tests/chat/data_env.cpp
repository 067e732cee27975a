// The game data of the chat tests: a global text table with the loot words and the notice
// frame, written before any test looks a text up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/sandbox/temp_dir.hpp"
#include "support/texts/texts.hpp"
#include "tooltip/texts.hpp"

namespace {

class ChatData : public ::testing::Environment {
public:
    void SetUp() override {
        const test_texts::Record records[] = {
            {918, "obtained"}, {224, "Zen"},          {483, "[Notice] %s"},   {258, "/Handel"},
            {259, "/tausch"},  {256, "/gruppe"},      {254, "/gilde"},        {248, "/gildenkrieg"},
            {249, "/fussball"}, {1150, "Not on this map"}, {478, "Trade from level 6"},
            {476, "%s is asked to join"}, {755, "Filter set"}, {756, "Filter cleared"},
            {267, "Whispers off"}, {268, "Whispers on"}, {312, "grins"}, {253, "Level %d needed"},
            {423, "Not enough zen"}, {1121, "Not now"}, {2704, "Duels from level %d"}};
        const auto file = test_texts::text_table(records);
        const auto path = dir.path() / tooltip::TEXT_TABLE_FILE;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        ::setenv("VORN_DATA", dir.path().c_str(), 1);
    }

private:
    support::TempDir dir{"chat"};
};
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new ChatData);

}  // namespace
