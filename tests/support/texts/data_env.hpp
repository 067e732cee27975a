// A test program's game data: a global text table of the given records, written into a
// temporary folder that VORN_DATA points at before the first test looks a text up.
// Register it with ::testing::AddGlobalTestEnvironment.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sandbox/temp_dir.hpp"
#include "support/texts/texts.hpp"
#include "tooltip/texts.hpp"

namespace test_texts {

class DataEnv : public ::testing::Environment {
public:
    DataEnv(const std::string& tag, std::vector<Record> records) : dir_(tag), records_(std::move(records)) {}

    void SetUp() override {
        const auto file = text_table(records_);
        const auto path = dir_.path() / tooltip::TEXT_TABLE_FILE;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        ::setenv("VORN_DATA", dir_.path().c_str(), 1);
        // The table is read once a process, at the first look-up: read it now, so that a test
        // that points VORN_DATA elsewhere for its own files leaves the texts to the others.
        (void)tooltip::text_table();
    }

private:
    support::TempDir dir_;
    std::vector<Record> records_;
};

}  // namespace test_texts
