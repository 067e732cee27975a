// The game data of the tower tests: the sample's wording of the tower's numbered texts, written
// before any test looks a text up, so the dialog's lines can be compared word for word.
#include <gtest/gtest.h>

#include "support/sample/internal.hpp"
#include "support/texts/data_env.hpp"

namespace {

const auto* const DATA =
    ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("daredor", sample::internal::tower_texts()));

}  // namespace
