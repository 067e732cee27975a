// End to end in phone mode, the touch menu: a finger held on Rosk, the standing player, opens
// the menu beside him with his name and seven rows (the picture is kept as touch-menu.png),
// and in a second run the same hold and then a tap on the Party row invites him: the server
// sees the party request.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include <fmt/format.h>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "touch/menu.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lt = logged::touch;

const fs::path BUILD = support::binary_dir();

// The hold: the first tap (on the hero) makes it a touch screen, then a finger held on Rosk.
constexpr std::string_view HOLD = "6 ptap 400,190; 8 over Rosk; 8.1 touch; 9 lift";

struct MenuRun {
    support::Ran ran;
    std::unique_ptr<testserver::Server> server;
};

MenuRun run_menu(const support::TempDir& dir, const std::string& input, const std::string& name, std::string_view shot_at) {
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), testserver::WorldOptions{});
    if (!server) return {};
    std::map<std::string, std::string> env = {{"VORN_PHONE", "1"},
                                               {"VORN_SIZE", "800x400"},
                                               {"VORN_FPS_CAP", "25"},
                                               {"VORN_INPUT", input},
                                               {"VORN_SHOT", (BUILD / (name + ".png")).string()},
                                               {"VORN_SHOT_AT", std::string(shot_at)},
                                               {"VORN_SHOTS", "1"}};
    support::Ran r = sample::run_client(sample::client_env(dir.path(), *server, env), BUILD / (name + ".log"));
    return {std::move(r), std::move(server)};
}

// The menu's top left corner as the client logged it.
std::optional<glm::vec2> corner_in(const std::string& out) {
    std::smatch m;
    const std::regex line{fmt::format("touch: menu for player {} at (-?[0-9]+),(-?[0-9]+), rows", testserver::WORLD_PLAYER_ID)};
    if (!std::regex_search(out, m, line)) return std::nullopt;
    return glm::vec2{std::stof(m[1]), std::stof(m[2])};
}

TEST(TouchMenuClient, AHeldFingerOpensTheMenuOnRoskAndItsPartyRowInvitesHim) {
    support::TempDir dir{"vorn-touch-menu"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    const MenuRun shown = run_menu(dir, std::string(HOLD), "touch-menu", "10.5");
    ASSERT_TRUE(shown.server);
    ASSERT_EQ(shown.ran.code, 0) << shown.ran.output;
    const std::string& out = shown.ran.output;
    const std::uint16_t rosk = testserver::WORLD_PLAYER_ID;
    ASSERT_TRUE(support::logged_in(out, lt::MENU_HELD, rosk)) << out;
    EXPECT_TRUE(support::logged_in(out, lt::MENU_FOR, rosk, support::any_text, support::any_text, "0, 2, 3, 4, 8, 9, 10"))
        << "seven rows: Rosk keeps no store\n" << out;
    const auto corner = corner_in(out);
    ASSERT_TRUE(corner) << out;

    // The Party row is the second: below the 22 px title and one 34 px row.
    const glm::vec2 party = touch::menu_centres(*corner, touch::menu_entries(false))[1].second;
    const std::string input = std::string(HOLD) + fmt::format("; 11 ptap {:.0f},{:.0f}", party.x, party.y);
    const MenuRun tapped = run_menu(dir, input, "touch-menu-party", "30");
    ASSERT_TRUE(tapped.server);
    ASSERT_EQ(tapped.ran.code, 0) << tapped.ran.output;
    const std::string& out2 = tapped.ran.output;
    ASSERT_EQ(corner_in(out2), corner) << "the same hold puts the menu in the same place\n" << out2;
    EXPECT_TRUE(support::logged_in(out2, lt::MENU_PICK, std::size_t(cmdwin::Cmd::Party), rosk)) << out2;
    const bool invited = std::ranges::any_of(tapped.server->received(), [&](const testserver::Bytes& f) {
        return f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x40 && ((f[3] << 8 | f[4]) & 0x7FFF) == rosk;
    });
    EXPECT_TRUE(invited) << "the server sees the party request\n" << out2;
}

}  // namespace
