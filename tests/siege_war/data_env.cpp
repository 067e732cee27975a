// The game data of the battle tests: the sample's wording of the siege's numbered texts and a
// wording of the battle's own boxes, written before any test looks a text up, so the boxes
// can be compared word for word.
#include <gtest/gtest.h>

#include "support/sample/internal.hpp"
#include "support/texts/data_env.hpp"

namespace {

std::vector<test_texts::Record> texts() {
    auto all = sample::internal::siege_texts();
    const test_texts::Record battle[] = {
        {1484, "The switch is released."}, {1485, "The switch is taken."}, {1486, "%s holds the switch"},
        {1487, "Someone holds the switch"}, {1488, "for %s"},               {1490, "The seal holds."},
        {1491, "The seal is being made"},  {1492, "The seal is made."},    {1493, "The crown's shield falls!"},
        {1495, "The crown's shield is raised."}, {1496, "%s takes the crown"}, {1497, "%s wins the castle"},
        {1981, "the castle"},              {1982, "The seal does nothing."},
    };
    all.insert(all.end(), std::begin(battle), std::end(battle));
    return all;
}

const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("siege_war", texts()));

}  // namespace
