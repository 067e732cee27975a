// Test fixture base: a scratch folder per test and environment variables that are set or
// cleared for the test and restored afterwards (in reverse order).
#pragma once

#include "engine/base/env.hpp"
#include "support/sandbox/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// Writes `body` to `p`, making its folders.
inline void put_file(const std::filesystem::path& p, std::string_view body) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << body;
}
// The whole file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class Sandbox : public ::testing::Test {
protected:
    // `prefix` names the scratch folder; `cleared` are unset for the test.
    explicit Sandbox(std::string prefix, std::initializer_list<const char*> cleared)
        : prefix_(std::move(prefix)), cleared_(cleared) {}

    void SetUp() override {
        scratch_.emplace(prefix_ + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        root = scratch_->path();
        for (const char* v : cleared_) set(v, std::nullopt);
    }
    void TearDown() override {
        while (!vars_.empty()) vars_.pop_back();  // restores in reverse order of setting
        scratch_.reset();
    }

    void set(const char* name, std::optional<std::string> value) {
        vars_.push_back(std::make_unique<env::Scoped>(
            name, value ? std::optional<std::string_view>(*value) : std::nullopt));
    }
    static void put(const std::filesystem::path& p, const std::string& body) { put_file(p, body); }
    static std::string slurp(const std::filesystem::path& p) { return read_file(p); }

    std::filesystem::path root;

private:
    std::string prefix_;
    std::vector<const char*> cleared_;
    std::vector<std::unique_ptr<env::Scoped>> vars_;
    std::optional<TempDir> scratch_;
};

}  // namespace support
