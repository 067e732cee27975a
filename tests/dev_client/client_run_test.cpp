// The built client run headless by its developer switches against the scripted server on
// loopback, with a synthetic data folder: a screenshot run ends with 0 and a picture of the
// window's size (and with a failure when the picture cannot be written), the test bot walks
// the hero to its destination with his footsteps sounding all the way, a fake server frame
// reaches the chat, and a map is shown locally.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "chatwin/files.hpp"
#include "engine/base/env.hpp"
#include "monsters/look.hpp"
#include "fixture.hpp"
#include "run.hpp"
#include "vocab/player/path.hpp"
#include "support/formats/formats.hpp"
#include "support/release/release.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/market_world.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world_items.hpp"
#include "worlds/worlds.hpp"
#include "support/sound/sound.hpp"
#include "tests/actors/logged.hpp"
#include "tests/audio/logged.hpp"
#include "tests/chat/logged.hpp"
#include "tests/chatwin/logged.hpp"
#include "tests/dev/logged.hpp"
#include "tests/vorn/logged.hpp"
#include "tests/windows/logged.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using dev_client::ClientRun;
using dev_client::Outcome;
using dev_client::run;
using namespace dev_client;

TEST_F(ClientRun, ScreenshotRunEndsWithZeroAndAPictureOfTheWindow) {
    const fs::path shot = root / "shot.png";
    const Outcome r = client({{"VORN_SHOT", shot.string()}, {"VORN_SHOT_AT", "1.5"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(png_size(shot), std::pair(640u, 480u)) << r.output;
}

TEST_F(ClientRun, ScreenshotThatCannotBeWrittenEndsWithAFailure) {
    std::ofstream(root / "a-file") << "not a folder";
    const Outcome r = client({{"VORN_SHOT", (root / "a-file" / "shot.png").string()}, {"VORN_SHOT_AT", "1"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_NE(r.exit_code, 0) << r.output;
    EXPECT_FALSE(fs::exists(root / "a-file" / "shot.png"));
}

TEST_F(ClientRun, TestBotWalksTheHeroToItsDestination) {
    const Outcome r = client({{"VORN_BOT", "goto"},
                              {"VORN_GOTO", "134,127"},
                              {"VORN_SHOT", (root / "bot.png").string()},
                              {"VORN_SHOT_AT", "6"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Each step names the tile it leaves and its direction; the last one must end there.
    std::vector<std::pair<std::int32_t, std::int32_t>> ends;
    for (const testserver::Bytes& f : server->received())
        if (f.size() >= 6 && f[0] == 0xC1 && f[2] == 0xD4) {
            const std::uint8_t dir = f[5] >> 4;
            ASSERT_LT(dir, 8);
            ends.emplace_back(f[3] + player::DIR_X[dir], f[4] + player::DIR_Y[dir]);
        }
    ASSERT_GE(ends.size(), 4u) << "from [130, 125] it takes four steps at least\n" << r.output;
    EXPECT_EQ(ends.back(), std::pair(134, 127)) << r.output;
}

// The hero walks 20 tiles on foot (no wings) with a walk cycle of 8 frames: his footsteps
// sound twice a cycle from the first step to the last, not only in the first cycle.
TEST_F(ClientRun, FootstepsSoundAllTheWayOfALongWalk) {
    namespace tf = test_formats;
    tf::Model figure = tf::tiny_model(8);
    figure.actions.assign(40, {8, false});  // every stance and walk of the figure rules
    figure.bones[0].keys.assign(40, figure.bones[0].keys[0]);
    tf::write(root / "data" / "Player" / "player.bmd", tf::bmd10(figure));
    // Each step echoed as the hero's own walk, so he walks on (a put onto the tile would push him).
    world = {testserver::serve([](const testserver::Bytes& f) -> testserver::Answer {
        if (f.size() < 6 || f[0] != 0xC1 || f[2] != 0xD4 || (f[5] >> 4) >= 8) return {};
        const std::uint8_t dir = f[5] >> 4;
        const auto x = std::uint8_t(f[3] + player::DIR_X[dir]), y = std::uint8_t(f[4] + player::DIR_Y[dir]);
        return {{testserver::frame(0xC1, {0xD4, 0x02, 0x00, f[3], f[4], x, y})}, false};
    })};
    for (const char* ground : {"Grass", "Soil"}) {
        const auto sound = test_sound::wav(22050, 1, test_sound::tone(22050, 1, 0.05, 300));
        tf::write(root / "data" / "Sound" / fmt::format("pWalk({}).wav", ground), tf::Bytes(sound.begin(), sound.end()));
    }
    const Outcome r = client({{"VORN_BOT", "goto"},
                              {"VORN_GOTO", "150,125"},
                              {"VORN_LOG", "debug"},
                              {"VORN_SHOT", (root / "walk.png").string()},
                              {"VORN_SHOT_AT", "14"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    std::size_t steps = 0;
    for (const testserver::Bytes& f : server->received()) steps += f.size() >= 6 && f[0] == 0xC1 && f[2] == 0xD4;
    ASSERT_GE(steps, 20u) << r.output;
    const support::LoggedShape footstep(logged::audio::PLAY, "Sound/pWalk");
    std::size_t footsteps = 0;
    for (std::size_t at = 0; at < r.output.size();) {
        const std::size_t end = std::min(r.output.find('\n', at), r.output.size());
        footsteps += footstep(std::string_view(r.output).substr(at, end - at));
        at = end + 1;
    }
    // 20 tiles take some 8 s at 8.25 frames a second: about eight cycles of two footfalls.
    EXPECT_GE(footsteps, 12u) << r.output;
}

TEST_F(ClientRun, BuysOnceTheTalkedToSmithOpensHisShop) {
    // The smith Hanzo (kind 251, id 161) comes into view two tiles east of the hero.
    const Outcome r = client({{"VORN_FAKE", "1 C2 00 0F 13 01 00 A1 00 FB 84 7D 00 00 00 00"},
                              {"VORN_TALK", "Hanzo The Blacksmith"},
                              {"VORN_BUY", "3"},
                              {"VORN_SHOT", (root / "buy.png").string()},
                              {"VORN_SHOT_AT", "3"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::size_t talks = 0, buys = 0;
    for (const testserver::Bytes& f : server->received()) {
        talks += f.size() == 5 && f[0] == 0xC3 && f[2] == 0x30 && f[3] == 0x00 && f[4] == 0xA1;
        buys += f == testserver::Bytes{0xC3, 0x04, 0x32, 0x03};
    }
    EXPECT_EQ(talks, 1u) << r.output;
    EXPECT_EQ(buys, 1u) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::windows::NPC_WINDOW, "shop", "Hanzo The Blacksmith", 0, " (repairs)", 0))
        << r.output;
}

TEST_F(ClientRun, TalkingToTheClerkOpensTheGrandMarketWithItsKinds) {
    // The clerk (kind 708) comes into view two tiles east of the hero and keeps the small
    // world's market.
    auto clerk = std::make_shared<testserver::MarketPlay>();
    auto stock = std::make_shared<testserver::Stock>();
    world = {testserver::serve([clerk, stock](const testserver::Bytes& f) {
        if (auto a = clerk->answer(f, *stock)) return *a;
        return world_answers(f);
    })};
    const Outcome r = client({{"VORN_FAKE", "1 C2 00 0F 13 01 01 08 02 C4 84 7D 00 00 00 00"},
                              {"VORN_TALK", "Market Clerk"},
                              {"VORN_SHOT", (root / "market.png").string()},
                              {"VORN_SHOT_AT", "4"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::size_t kinds_asked = 0;
    for (const testserver::Bytes& f : server->received()) kinds_asked += f == testserver::Bytes{0xC1, 0x04, 0x7C, 0x07};
    EXPECT_EQ(kinds_asked, 1u) << r.output;
    for (std::string_view line : {"market: rules: 1000 Kessa Gold (may spend 1000), 0 on its way, 5000 zen waiting",
                                  "market: the Grand Market opens", "market: 3 kinds on sale (14/13 x450 from 30 KG"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

TEST_F(ClientRun, FakeServerFrameReachesTheChat) {
    // A notice "Hello" (C1 0D, its text from byte 13).
    const Outcome r = client({{"VORN_FAKE", "1 C1 12 0D 00 00 00 00 00 00 00 00 00 00 48 65 6C 6C 6F"},
                              {"VORN_SHOT", (root / "fake.png").string()},
                              {"VORN_SHOT_AT", "2.5"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::chat::NOTICE, 0, "Hello")) << r.output;
}

// In a developer run the raw packets go on the line at their times, once the hero is in the
// world; a step of two bytes is no packet.
TEST_F(ClientRun, RawPacketsReachTheServerInADeveloperRun) {
    const Outcome r = client({{"VORN_SEND", "1.5 C1 04 0E 00; 1.5 C1 03"},
                              {"VORN_SHOT", (root / "send.png").string()},
                              {"VORN_SHOT_AT", "2.5"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::size_t sent = 0, short_ = 0;
    for (const testserver::Bytes& f : server->received()) {
        sent += f == testserver::Bytes{0xC1, 0x04, 0x0E, 0x00};
        short_ += f.size() == 2 && f[0] == 0xC1;
    }
    EXPECT_EQ(sent, 1u) << r.output;
    EXPECT_EQ(short_, 0u) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::dev::PACKETS_STAGED, "VORN_SEND", support::any_text)) << r.output;
}

TEST_F(ClientRun, LocalMapIsShownWithoutTheServer) {
    // The map switches 6 s into the run; a coarse clock gets there in few frames.
    const Outcome r = client({{"VORN_MAP", "1"},
                              {"VORN_TIME_STEP", "250"},
                              {"VORN_GOTO", "1:40,50"},
                              {"VORN_SHOT", (root / "map.png").string()},
                              {"VORN_SHOT_AT", "9"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::dev::MAP_SHOWN, 1, 40, 50)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::vorn::HEIGHT_MAP_24, (root / "data" / "World2").string()))
        << "map 1's ground is read from its own folder\n" << r.output;
    for (const testserver::Bytes& f : server->received())
        EXPECT_FALSE(f.size() >= 3 && f[0] == 0xC1 && f[2] == 0xD4) << "no steps go to the server";
}

// [SECTION] A hostile server and bad files

// A server that puts 30,000 creatures in view at once and then, every tick, takes 500 of those
// the client holds out of view and sends 500 new ones, with a whisper and then a system line
// in between; the window is closed as soon as the system line shows. The client holds its
// actors' bound, closes at once, and the line that came just before the close is in the
// history it reads on its next start.
TEST_F(ClientRun, ThirtyThousandCreaturesThenACloseKeepTheClientSmallAndTheLastLineSaved) {
    using testserver::Bytes;
    constexpr std::size_t FLOOD = 30'000;
    const auto ticks = std::make_shared<std::size_t>(0);
    world = {testserver::live([](const Bytes&) { return testserver::Answer{}; },
                              [ticks](std::chrono::milliseconds) {
                                  const std::size_t n = (*ticks)++;
                                  if (n == 0) return creatures(1, FLOOD);
                                  // Those that came last tick leave (first some of the 30,000),
                                  // and 500 newcomers take their places.
                                  const auto batch = [](std::size_t k) { return std::uint16_t(FLOOD + 1 + k % 2 * 500); };
                                  std::vector<Bytes> out = leaving(n == 1 ? 1 : batch(n - 1), 500);
                                  for (Bytes& f : creatures(batch(n), 500)) out.push_back(std::move(f));
                                  if (n == 5) out.push_back(testserver::frame(0xC1, cat({{0x02}, name("Boro"), text("psst")})));
                                  if (n == 10) out.push_back(testserver::frame(0xC1, cat({{0x0D, 1}, Bytes(9, 0), text("the castle gate opens")})));
                                  return out;
                              })};
    // The line comes after the 30,000 on the line: once it shows, they have all been read.
    const Outcome r = client({}, dev_client::Quit{{"chat: notice 1 the castle gate opens"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    ASSERT_TRUE(r.close_secs) << "the line never showed\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::actors::VIEW_FULL));
    EXPECT_LT(*r.close_secs, 10.0) << "only a client that ignores the close takes this long";
    EXPECT_LT(r.max_rss_kib, MEMORY_BOUND_KIB) << r.output;
    env::Scoped user("XDG_DATA_HOME", (root / "user").string());
    const auto saved = chatwin::load_history("Ayla");
    ASSERT_FALSE(saved.entries.empty()) << r.output;
    EXPECT_EQ(saved.entries.back().text, "the castle gate opens");
}

// Pipes, a link to /dev/zero and a folder in place of the user files and of data files: the
// client reads none of them, says so, starts on its defaults and takes its picture.
TEST_F(ClientRun, BadUserAndDataFilesNeitherFreezeNorStopTheClient) {
    fs::create_directories(user_dir() / "chat");
    for (const char* pipe : {"options.txt", "macro.txt", "chat/Ayla.txt"})
        ASSERT_EQ(::mkfifo((user_dir() / pipe).c_str(), 0600), 0) << pipe;
    fs::create_symlink("/dev/zero", user_dir() / "chat_window.txt");
    fs::create_directories(user_dir() / "language.txt" / "inside");
    fs::create_directories(root / "data" / "Music");
    fs::create_symlink("/dev/zero", root / "data" / "Music" / "login_theme.mp3");
    const fs::path shot = root / "shot.png";
    // In the world by then: the character's history is read as the hero enters.
    const Outcome r = client({{"VORN_SHOT", shot.string()}, {"VORN_SHOT_AT", "3"}, {"VORN_SOUND", "1"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(png_size(shot), std::pair(640u, 480u)) << r.output;
    for (const char* file : {"options.txt", "macro.txt", "chat_window.txt", "language.txt", "chat/Ayla.txt",
                             "Music/login_theme.mp3"})
        EXPECT_TRUE(support::logged_in(r.output, logged::vorn::READ_AS_MISSING, support::any_text, "not a regular file"))
            << file;
    EXPECT_TRUE(support::logged_in(r.output, logged::chatwin::HISTORY_KEPT_ASIDE, "Ayla", "Ayla.txt.broken")) << r.output;
}

// The client installed as a release folder of its own (the program linked in, no copy of
// 88 MB) and a user copy holding a small stand-in program: a signed, newer copy takes over at
// start and moves into the installed folder; a tampered one is refused and the client plays.
class InstalledRun : public ClientRun {
protected:
    support::ReleaseKey key;
    fs::path installed = root / "opt" / "vorn-client";
    fs::path copy = user_dir() / "release";

    void SetUp() override {
        ClientRun::SetUp();
        fs::create_directories(installed / "bin");
        fs::create_directories(installed / "share/vorn-client/Data");
        std::error_code ec;
        fs::create_hard_link(exe, installed / "bin/vorn-client", ec);
        if (ec) fs::copy_file(exe, installed / "bin/vorn-client");
        std::ofstream(installed / "share/vorn-client/manifest.txt") << "release 7\n";
        support::write_release(copy, {.release = 8, .files = {{"bin/vorn-client", support::slurp(UPDATE_STUB)}}, .data = false},
                               key);
        program = installed / "bin/vorn-client";
    }
};

TEST_F(InstalledRun, ANewerSignedReleaseInTheUserFolderTakesOverAtStart) {
    const Outcome r = client({{"VORN_UPDATE_SIGNER", key.public_line()}, {"VORN_SHOT", (root / "shot.png").string()}, {"VORN_SHOT_AT", "1"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("update: handing over to release 8 in " + copy.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("update: release 8 moved into " + installed.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("stub: release 8 in " + installed.string()), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(root / "shot.png"));  // the client itself no longer ran
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(exe));  // the build's program only lost a link
}

TEST_F(InstalledRun, ATamperedReleaseIsRefusedAndTheInstalledClientRuns) {
    std::string stub = support::slurp(copy / "bin/vorn-client");
    stub[stub.size() / 3] ^= 0x20;
    std::ofstream(copy / "bin/vorn-client", std::ios::binary | std::ios::trunc) << stub;
    const fs::path shot = root / "shot.png";
    const Outcome r = client({{"VORN_UPDATE_SIGNER", key.public_line()}, {"VORN_SHOT", shot.string()}, {"VORN_SHOT_AT", "1"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("update: release 8 in " + copy.string() + " is not the signed release"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("stub:"), std::string::npos) << r.output;
    EXPECT_EQ(png_size(shot), std::pair(640u, 480u)) << r.output;
    EXPECT_TRUE(fs::exists(copy / "bin/vorn-client"));  // left alone
}

}  // namespace
