// Tests of the account file and the credential store. The user folder is a temporary one;
// the store tests pass with or without a Secret Service on the session bus.
#include "login/account.hpp"

#include "engine/base/env.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "vorn/files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct TempHome {
    support::TempDir tmp{"vorn-login"};
    fs::path dir = tmp.path();
    env::Scoped data{"XDG_DATA_HOME", dir.string()};
    env::Scoped home{"HOME", dir.string()};
    fs::path file() const { return dir / "vorn-client" / "account.txt"; }
    void put(std::string_view text) const {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << text;
    }
    std::string get() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// No session bus: the store is absent and answers at once.
struct NoBus {
    env::Scoped bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    env::Scoped runtime{"XDG_RUNTIME_DIR", "/nonexistent-runtime"};
};

TEST(LoginAccountFile, ParseTable) {
    struct Case {
        std::string_view file;
        std::string user, pass;
    };
    for (const auto& c : {Case{"hero\n", "hero", ""}, Case{"  hero \r\n", "hero", ""}, Case{"hero", "hero", ""},
                          Case{"hero\r\nold secret \r\n", "hero", "old secret"}, Case{"\nhero\n", "", ""},
                          Case{"", "", ""}, Case{"he\xffro\n", "", ""}}) {
        SCOPED_TRACE(c.file);
        auto a = login::parse_account(c.file);
        EXPECT_EQ(a.user, c.user);
        EXPECT_EQ(a.pass, c.pass);
    }
}

TEST(LoginAccountFile, MissingFileLeavesBothEmpty) {
    TempHome home;
    NoBus bus;
    auto a = login::read_account(login::Keyring{});
    EXPECT_EQ(a.user, "");
    EXPECT_EQ(a.pass, "");
}

TEST(LoginAccountFile, LegacyPasswordLineIsReadOnceAndDroppedOnRewrite) {
    TempHome home;
    NoBus bus;
    home.put("hero\nold-secret\n");
    auto a = login::read_account(login::Keyring{});
    EXPECT_EQ(a.user, "hero");
    EXPECT_EQ(a.pass, "old-secret");
    EXPECT_TRUE(login::save_account(login::Keyring{}, a.user, a.pass));
    EXPECT_EQ(home.get(), "hero\n") << "the password never stays in the file";
    EXPECT_EQ(login::read_account(login::Keyring{}).pass, "");
}

TEST(LoginKeyring, WithoutSessionBusNothingIsRememberedQuickly) {
    NoBus bus;
    auto start = std::chrono::steady_clock::now();
    login::Keyring keyring;
    EXPECT_FALSE(keyring.available());
    EXPECT_FALSE(keyring.remember("hero", "secret"));
    EXPECT_EQ(keyring.recall("hero"), std::nullopt);
    // Not a speed check: it proves no call sat out the store's 3-second wait for a bus.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(LoginKeyring, WhateverTheBusALookupEndsInTime) {
    // With a Secret Service this asks it (an account nobody stored); without one it answers at once.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(login::Keyring{}.recall("vorn-test-nobody"), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
