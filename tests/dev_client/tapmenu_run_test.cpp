// The scripted tap on the touch menu in the built client on the sample world: before the menu
// is open a tapmenu step only warns; a finger held on Rosk opens it and "tapmenu 8" taps its
// Friend row: the server sees the friend request for Rosk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "tests/dev/logged.hpp"
#include "tests/touch/logged.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

TEST(TapMenuRun, ATapmenuStepTapsTheFriendRowOfTheOpenMenu) {
    support::TempDir dir{"vorn-tapmenu"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), testserver::WorldOptions{});
    ASSERT_TRUE(server);
    const std::string input = "6 ptap 400,190; 7 tapmenu 2; 8 over Rosk; 8.1 touch; 9 lift; 11 tapmenu +8";
    const support::Ran r = sample::phone_run(dir.path(), *server, "tapmenu", input, {"14", 1});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string_view out = r.output;
    const std::uint16_t rosk = testserver::WORLD_PLAYER_ID;
    EXPECT_TRUE(support::logged_in(out, logged::dev::NO_MENU_ROW, "\"2\"")) << "no menu is open at 7 s\n" << out;
    EXPECT_TRUE(support::logged_in(out, logged::touch::MENU_PICK, 8, rosk)) << out;
    EXPECT_FALSE(support::logged_in(out, logged::dev::NO_MENU_ROW, "\"+8\"")) << out;
    const std::string name{testserver::WORLD_PLAYER_NAME};
    const bool asked = std::ranges::any_of(server->received(), [&](const testserver::Bytes& f) {
        return f.size() >= 3 + name.size() && f[0] == 0xC1 && f[2] == 0xC1 &&
               std::string(f.begin() + 3, f.begin() + 3 + std::ptrdiff_t(name.size())) == name;
    });
    EXPECT_TRUE(asked) << "the server sees the friend request\n" << out;
}

}  // namespace
