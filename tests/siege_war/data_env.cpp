// The game data of the battle tests: the sample's wording of the siege's numbered texts,
// written before any test looks a text up, so the boxes can be compared word for word.
#include <gtest/gtest.h>

#include "support/sample/internal.hpp"
#include "support/texts/data_env.hpp"

namespace {

const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("siege_war", sample::internal::siege_texts()));

}  // namespace
