// Models of the test server's small world for end-to-end runs: a monster or a drop in view is
// only shown once its model loads.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "items/kinds.hpp"
#include "monsters/look.hpp"
#include "support/formats/formats.hpp"
#include "support/items/item.hpp"
#include "support/server/drops_world.hpp"
#include "support/server/world.hpp"

namespace world_test {

// The Bull's model: the first dweller, the one the tests fight.
inline ::testing::AssertionResult write_bull(const std::filesystem::path& data) {
    const auto bull = monsters::look(testserver::WORLD_DWELLERS[0].number);
    if (!bull) return ::testing::AssertionFailure() << "the Bull has no look";
    tf::write(data / std::string(bull->model), tf::bmd10(tf::tiny_model()));
    return ::testing::AssertionSuccess();
}

// The models of a heap of zen and of the Bull's first loot.
inline ::testing::AssertionResult write_loot(const std::filesystem::path& data) {
    tf::write(data / "Item" / "Gold01.bmd", tf::bmd10(tf::tiny_model()));
    const auto& loot = testserver::WORLD_LOOT[0];
    const auto jewel = items::model(support::item(loot.group, loot.number));
    if (!jewel) return ::testing::AssertionFailure() << "the first loot has no model";
    tf::write(data / std::string(*jewel), tf::bmd10(tf::tiny_model()));
    return ::testing::AssertionSuccess();
}

}  // namespace world_test
