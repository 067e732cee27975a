// The game texts of the fortress tests, one table for the whole test program (the client reads
// its text table once a process).
#pragma once

#include <gtest/gtest.h>

#include "support/texts/data_env.hpp"

namespace voveved_test {

inline const auto* const TEXTS = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv(
    "voveved", {{1952, "You leave the altar."}, {1953, "The contract is made."}, {1954, "Stay on the altar."},
                {1956, "Not while riding."}, {2002, "The altar is taken."}, {2003, "No contracts left."},
                {2004, "No contract."}, {2006, "%d contracts are left."}, {2007, "Make a contract?"}, {2008, "Refused."}}));

}  // namespace voveved_test
