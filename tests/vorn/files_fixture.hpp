// Test fixture for the folder rules: a scratch folder and a clean environment (every
// variable the folder rules read is cleared and restored afterwards).
#pragma once

#include "engine/base/env.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorn_test {

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("vorn-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        for (const char* v : {"VORN_DATA", "VORN_BUNDLE_DATA", "VORN_OVERLAY", "VORN_READS", "XDG_DATA_HOME", "HOME"})
            set(v, std::nullopt);
    }
    void TearDown() override {
        vars.clear();  // restores in reverse order of setting
        std::filesystem::remove_all(root);
    }
    void set(const char* name, std::optional<std::string> value) {
        vars.push_back(std::make_unique<env::Scoped>(name, value ? std::optional<std::string_view>(*value) : std::nullopt));
    }
    void put(const std::filesystem::path& p, const std::string& body) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << body;
    }
    static std::string slurp(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::filesystem::path root;

private:
    std::vector<std::unique_ptr<env::Scoped>> vars;
};

}  // namespace vorn_test
