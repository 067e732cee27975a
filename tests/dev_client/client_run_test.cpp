// The built client run headless by its developer switches against the scripted server on
// loopback, with a synthetic data folder: a screenshot run ends with 0 and a picture of the
// window's size (and with a failure when the picture cannot be written), the test bot walks
// the hero to its destination, a fake server frame reaches the chat, and a map is shown
// locally.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "vocab/player/path.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/test_server.hpp"
#include "worlds/worlds.hpp"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Outcome {
    int exit_code = -1;
    bool timed_out = false;
    std::string output;  // standard output and standard error together
};

// Runs `exe` with the current environment less its VORN_ and HOME variables, plus `vars`;
// kills it after `limit`.
Outcome run(const fs::path& exe, const std::map<std::string, std::string>& vars, std::chrono::milliseconds limit) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("VORN_") && !v.starts_with("HOME=")) env.emplace_back(v);
    }
    for (const auto& [k, v] : vars) env.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execve(exe.c_str(), std::array{const_cast<char*>(exe.c_str()), static_cast<char*>(nullptr)}.data(),
                 envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    Outcome r;
    const auto end = std::chrono::steady_clock::now() + limit;
    std::array<char, 4096> buf;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= 0ms) {
            r.timed_out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) continue;
        const ssize_t n = ::read(fds[0], buf.data(), buf.size());
        if (n <= 0) break;
        r.output.append(buf.data(), std::size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// Width and height from a PNG file's header; none when it is not a PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> png_size(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
    auto be = [&](std::size_t at) { return std::uint32_t(h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]); };
    return std::pair(be(16), be(20));
}

// Maps 0 and 1 (world folders 1 and 2) with a plain colour for every ground tile, and the
// hero's skeleton, without which the client does not start.
void write_data(const fs::path& dir) {
    namespace tf = test_formats;
    for (std::uint32_t world : {1u, 2u}) {
        const fs::path folder = dir / fmt::format("World{}", world);
        tf::write_terrain(folder, world, true);
        std::uint8_t shade = 0;
        for (std::string_view name : worlds::standard_tiles()) {
            shade = std::uint8_t(shade + 17);
            tf::write(folder / fmt::format("{}.OZJ", name),
                      tf::ozj(tf::Pic::solid(16, 16, std::uint8_t(60 + shade / 2), std::uint8_t(world * 90), 60)));
        }
    }
    tf::write(dir / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
    tf::write(dir / "NPC" / "Smith01.bmd", tf::bmd10(tf::tiny_model()));  // the smith, monster kind 251
}

// The game line's answers beyond the tiny world: the hero's step (C1 D4: the tile it leaves,
// then its direction) is confirmed by putting the hero on the tile it walks to (C1 15 with the
// hero's id), since the client walks on only as its steps are answered; a talk to an NPC
// (C3 30) opens an empty shop: the window kind 0 (C3 30), then a store list without items
// (C2 31).
testserver::Answer world_answers(const testserver::Bytes& f) {
    if (f.size() >= 6 && f[0] == 0xC1 && f[2] == 0xD4) {
        const std::uint8_t dir = f[5] >> 4;
        if (dir >= 8) return {};
        const auto x = std::uint8_t(f[3] + player::DIR_X[dir]), y = std::uint8_t(f[4] + player::DIR_Y[dir]);
        return {{testserver::frame(0xC1, {0x15, 0x02, 0x00, x, y})}, false};
    }
    if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x30)
        return {{testserver::frame(0xC3, {0x30, 0x00}), testserver::frame(0xC2, {0x31, 0x00, 0x00})}, false};
    return {};
}

class ClientRun : public ::testing::Test {
protected:
    support::TempDir root{"vorn-dev-client"};
    std::unique_ptr<testserver::Server> server;
    fs::path exe = fs::path(VORN_BINARY_DIR) / "vorn-client";

    void SetUp() override {
        ASSERT_TRUE(fs::exists(exe)) << "build the vorn-client target first";
        write_data(root / "data");
        fs::create_directories(root / "home");
        testserver::Config cfg;
        cfg.entry = testserver::dev_entry();
        cfg.game = testserver::tiny_world("Ayla");
        cfg.game.push_back(testserver::serve(world_answers));
        auto started = testserver::Server::start(std::move(cfg));
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
    }
    void TearDown() override {
        if (server) server->stop();
    }

    // A scripted run of the client, logged in as a test account, with `vars` on top.
    Outcome client(std::map<std::string, std::string> vars) {  // `vars` win over the defaults
        vars.merge(std::map<std::string, std::string>{{"HOME", (root / "home").string()},
                                                      {"SDL_VIDEODRIVER", "offscreen"},
                                                      {"SDL_AUDIODRIVER", "dummy"},
                                                      {"VORN_DATA", (root / "data").string()},
                                                      {"VORN_SERVER", server->address()},
                                                      {"VORN_USER", "hero"},
                                                      {"VORN_PASS", "secret"},
                                                      {"VORN_OFFSCREEN", "1"},
                                                      {"VORN_SIZE", "640x480"},
                                                      {"VORN_TIME_STEP", "100"}});
        return run(exe, vars, 60s);
    }
};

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
    EXPECT_NE(r.output.find("windows: shop of Hanzo The Blacksmith with 0 items (repairs), 0 hidden"), std::string::npos)
        << r.output;
}

TEST_F(ClientRun, FakeServerFrameReachesTheChat) {
    // A notice "Hello" (C1 0D, its text from byte 13).
    const Outcome r = client({{"VORN_FAKE", "1 C1 12 0D 00 00 00 00 00 00 00 00 00 00 48 65 6C 6C 6F"},
                              {"VORN_SHOT", (root / "fake.png").string()},
                              {"VORN_SHOT_AT", "2.5"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("chat: notice 0 Hello"), std::string::npos) << r.output;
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
    EXPECT_NE(r.output.find("dev: map 1 shown locally at [40, 50]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("/World2"), std::string::npos) << "map 1's ground is read from its own folder\n" << r.output;
    for (const testserver::Bytes& f : server->received())
        EXPECT_FALSE(f.size() >= 3 && f[0] == 0xC1 && f[2] == 0xD4) << "no steps go to the server";
}

}  // namespace
