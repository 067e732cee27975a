// Include once in a test program to point the user folder (XDG_DATA_HOME and HOME) at a
// temporary folder for the whole run, so nothing reads or writes the real one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace support {

class TempUserDir : public ::testing::Environment {
public:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vorn-user-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) GTEST_FAIL() << "no temporary user folder";
        dir_ = tmpl;
        ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        ::setenv("HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

inline ::testing::Environment* const TEMP_USER_DIR = ::testing::AddGlobalTestEnvironment(new TempUserDir);

}  // namespace support
