// Scratch folder and a clean environment for start-up tests: every variable that the
// address, window and folder rules read is cleared, HOME points into the scratch folder,
// and net::WORLD is 0; all restored afterwards.
#pragma once

#include "engine/base/env.hpp"
#include "net/addr.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace startup_test {

class Clean : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("vorn-startup-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        for (const char* v : {"VORN_SERVER", "VORN_WORLD", "VORN_SIZE", "VORN_USER", "VORN_OFFSCREEN", "VORN_DATA",
                              "VORN_BUNDLE_DATA", "VORN_OVERLAY", "VORN_READS", "VORN_STORE", "VORN_CENSUS",
                              "VORN_TELEMETRY", "XDG_DATA_HOME"})
            set(v, std::nullopt);
        set("HOME", (root / "home").string());
        net::WORLD.store(0);
    }
    void TearDown() override {
        net::WORLD.store(0);
        vars.clear();
        std::filesystem::remove_all(root);
    }
    void set(const char* name, std::optional<std::string> value) {
        vars.push_back(std::make_unique<env::Scoped>(name, value ? std::optional<std::string_view>(*value) : std::nullopt));
    }
    std::filesystem::path user() const { return root / "home" / ".local" / "share" / "vorn-client"; }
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

}  // namespace startup_test
