// Include once in a test program to point the user folder (XDG_DATA_HOME and HOME) at a
// temporary folder for the whole run, so nothing reads or writes the real one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/sandbox/temp_dir.hpp"

namespace support {

class TempUserDir : public ::testing::Environment {
public:
    void SetUp() override {
        dir_.emplace("vorn-user");
        ::setenv("XDG_DATA_HOME", dir_->path().c_str(), 1);
        ::setenv("HOME", dir_->path().c_str(), 1);
    }
    void TearDown() override { dir_.reset(); }

private:
    std::optional<TempDir> dir_;
};

inline ::testing::Environment* const TEMP_USER_DIR = ::testing::AddGlobalTestEnvironment(new TempUserDir);

}  // namespace support
