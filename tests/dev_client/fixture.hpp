// The built client's end-to-end runs against the scripted server: the synthetic data folder
// (maps 0 and 1, the hero's skeleton, the smith and a flooding monster), the game line's
// answers to the hero's steps and talks, and the fixture that starts both; the frames of
// flooding servers and the memory bound they are held to.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monsters/look.hpp"
#include "run.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/market_world.hpp"
#include "support/server/test_server.hpp"
#include "vocab/player/path.hpp"
#include "worlds/worlds.hpp"
#include "support/paths/paths.hpp"

namespace dev_client {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The monster kind a flooding server sends.
inline constexpr std::uint16_t FLOODER = 3;

// Maps 0 and 1 (world folders 1 and 2) with a plain colour for every ground tile, and the
// hero's skeleton, without which the client does not start; the smith, the market clerk and the
// flooding monster.
inline void write_data(const fs::path& dir) {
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
    tf::write(dir / std::string(monsters::look(testserver::WORLD_CLERK.number)->model), tf::bmd10(tf::tiny_model()));
    tf::write(dir / std::string(monsters::look(FLOODER)->model), tf::bmd10(tf::tiny_model()));
}

// The game line's answers beyond the tiny world: the hero's step (C1 D4: the tile it leaves,
// then its direction) is confirmed by putting the hero on the tile it walks to (C1 15 with the
// hero's id), since the client walks on only as its steps are answered; a talk to an NPC
// (C3 30) opens an empty shop: the window kind 0 (C3 30), then a store list without items
// (C2 31).
inline testserver::Answer world_answers(const testserver::Bytes& f) {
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
    fs::path exe = fs::path(support::binary_dir()) / "vorn-client";
    fs::path program = exe;  // the program client() starts
    // What the game line plays once the hero is in the world; set before the first run.
    testserver::Script world = {testserver::serve(world_answers)};

    void SetUp() override {
        ASSERT_TRUE(fs::exists(exe)) << "build the vorn-client target first";
        write_data(root / "data");
        fs::create_directories(root / "home");
    }
    void TearDown() override {
        if (server) server->stop();
    }
    // `patient`: the server waits 30 s for each step and connection, as long as a login typed
    // at the login form may take on a loaded machine.
    void start_server(bool patient = false) {
        testserver::Config cfg;
        cfg.entry = testserver::dev_entry();
        cfg.game = testserver::tiny_world("Ayla");
        cfg.game.insert(cfg.game.end(), world.begin(), world.end());
        if (patient) cfg.step_timeout = cfg.accept_timeout = std::chrono::seconds(30);
        auto started = testserver::Server::start(std::move(cfg));
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
    }
    // The user folder of the runs.
    fs::path user_dir() const { return root / "user" / "vorn-client"; }

    // The variables of a scripted run, logged in as a test account, with `vars` on top (the
    // server must have started).
    std::map<std::string, std::string> run_vars(std::map<std::string, std::string> vars) const {
        vars.merge(std::map<std::string, std::string>{{"HOME", (root / "home").string()},
                                                      {"XDG_DATA_HOME", (root / "user").string()},
                                                      {"SDL_VIDEODRIVER", "offscreen"},
                                                      {"SDL_AUDIODRIVER", "dummy"},
                                                      {"VORN_DATA", (root / "data").string()},
                                                      {"VORN_SERVER", server->address()},
                                                      {"VORN_USER", "hero"},
                                                      {"VORN_PASS", "secret"},
                                                      {"VORN_OFFSCREEN", "1"},
                                                      {"VORN_SIZE", "640x480"},
                                                      {"VORN_TIME_STEP", "100"}});
        return vars;
    }
    // A scripted run of the client with `vars` on top; `quit` closes it once its output shows
    // the marks.
    Outcome client(std::map<std::string, std::string> vars, std::optional<dev_client::Quit> quit = std::nullopt) {
        if (!server) start_server();
        if (!server) return {};
        return run(program, run_vars(std::move(vars)), 60s, std::move(quit));
    }
};

// What the client may hold while a server floods it: a plain run holds about 200 MiB here
// (1.2 GiB with the sanitizers' shadow memory and quarantine), 30,000 creatures all kept took
// three times that with these tiny models and gigabytes with real ones.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long MEMORY_BOUND_KIB = 2L << 20;
#else
inline constexpr long MEMORY_BOUND_KIB = 512L << 10;
#endif

// Width and height from a PNG file's header; none when it is not a PNG.
inline std::optional<std::pair<std::uint32_t, std::uint32_t>> png_size(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
    auto be = [&](std::size_t at) { return std::uint32_t(h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]); };
    return std::pair(be(16), be(20));
}

inline testserver::Bytes cat(std::initializer_list<testserver::Bytes> parts) {
    testserver::Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline testserver::Bytes text(std::string_view s) { return testserver::Bytes(s.begin(), s.end()); }
// A name field of 10 bytes.
inline testserver::Bytes name(std::string_view s) {
    testserver::Bytes b = text(s);
    b.resize(10, 0);
    return b;
}

// C2 13 listings of the creatures `ids`, 200 to a frame, on the tiles around the hero.
inline std::vector<testserver::Bytes> creatures(std::uint16_t first, std::size_t count) {
    std::vector<testserver::Bytes> frames;
    testserver::Bytes body;
    std::size_t in_body = 0;
    const auto flush = [&] {
        if (in_body == 0) return;
        body[1] = std::uint8_t(in_body);
        frames.push_back(testserver::frame(0xC2, body));
        in_body = 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (in_body == 0) body = {0x13, 0};
        std::uint16_t id = std::uint16_t(first + i);
        if (id >= 0x0200) ++id;  // never the hero's own id
        const auto x = std::uint8_t(110 + i % 40), y = std::uint8_t(105 + i / 40 % 40);
        const testserver::Bytes record = {std::uint8_t(id >> 8), std::uint8_t(id), 0, FLOODER, x, y, x, y, 0x20, 0};
        body.insert(body.end(), record.begin(), record.end());
        if (++in_body == 200) flush();
    }
    flush();
    return frames;
}

// C1 14: the listed ids leave the view, 100 to a frame.
inline std::vector<testserver::Bytes> leaving(std::uint16_t first, std::size_t count) {
    std::vector<testserver::Bytes> frames;
    for (std::size_t at = 0; at < count; at += 100) {
        testserver::Bytes body = {0x14, 0};
        for (std::size_t i = at; i < std::min(count, at + 100); ++i) {
            std::uint16_t id = std::uint16_t(first + i);
            if (id >= 0x0200) ++id;
            body.push_back(std::uint8_t(id >> 8)), body.push_back(std::uint8_t(id));
            ++body[1];
        }
        frames.push_back(testserver::frame(0xC1, body));
    }
    return frames;
}

}  // namespace dev_client
