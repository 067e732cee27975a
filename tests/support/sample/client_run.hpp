// Running the built client on the sample folder against the small world's test server, as the
// sample runs and the features' end-to-end runs do: the server with the time-outs a slow
// machine needs, and the client's environment for an offscreen run logged in as hero/secret
// with a fixed time step. Header-only; link test_server.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/paths/paths.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace sample {

inline std::unique_ptr<testserver::Server> small_server(std::shared_ptr<testserver::Accounts> accounts,
                                                        testserver::WorldOptions world = {}) {
    using namespace std::chrono_literals;
    testserver::Config cfg;
    cfg.game = testserver::small_world(std::move(accounts), std::move(world));
    cfg.step_timeout = 30s;
    cfg.accept_timeout = 30s;
    auto server = testserver::Server::start(std::move(cfg));
    EXPECT_TRUE(server) << server.error();
    return server ? std::move(*server) : nullptr;
}

// The environment of an offscreen run on the sample folder under `dir` against `server`, with
// `more` on top (an empty value removes a name).
inline std::map<std::string, std::string> client_env(const std::filesystem::path& dir, const testserver::Server& server,
                                                     std::map<std::string, std::string> more) {
    std::map<std::string, std::string> env{{"VORN_BUNDLE_DATA", (dir / "sample").string()},
                                           {"VORN_DATA", ""},
                                           {"VORN_OVERLAY", ""},
                                           {"VORN_SERVER", server.address()},
                                           {"VORN_USER", "hero"},
                                           {"VORN_PASS", "secret"},
                                           {"VORN_OFFSCREEN", "1"},
                                           {"SDL_VIDEODRIVER", "offscreen"},
                                           {"SDL_AUDIODRIVER", "dummy"},
                                           {"VORN_TIME_STEP", "40"},
                                           {"XDG_DATA_HOME", (dir / "user").string()},
                                           {"HOME", (dir / "home").string()}};
    for (auto& [k, v] : more) env[k] = std::move(v);
    return env;
}

// Ayla's run of the built client on a fresh sample folder against the small world of `world`,
// at most 25 frames a second so that its clock keeps behind the server's wall clock, with
// `shots` pictures from `at` seconds on, `gap` apart; the log and the pictures stay in the
// build folder as <name>.log and <name>-<n>.png.
inline support::Ran play_sample(const std::string& name, testserver::WorldOptions world, int shots, std::string_view at,
                                std::string_view gap) {
    using namespace std::chrono_literals;
    const std::filesystem::path build = support::binary_dir();
    support::TempDir dir("vorn-" + name);
    EXPECT_TRUE(sample::write(dir / "sample"));
    auto server = small_server(std::make_shared<testserver::Accounts>("Ayla"), std::move(world));
    if (!server) return {};
    for (int i = 1; i <= shots; ++i) std::filesystem::remove(build / fmt::format("{}-{}.png", name, i));
    return support::run_logged({(build / "vorn-client").string()},
                               client_env(dir.path(), *server,
                                          {{"VORN_CHAR", "Ayla"},
                                           {"VORN_LOG", "debug"},  // the effects' lines checked are debug
                                           {"VORN_FPS_CAP", "25"},
                                           {"VORN_SHOT", (build / (name + ".png")).string()},
                                           {"VORN_SHOT_AT", std::string(at)},
                                           {"VORN_SHOTS", std::to_string(shots)},
                                           {"VORN_SHOT_GAP", std::string(gap)}}),
                               build / (name + ".log"), 280s);
}

// Screenshots of a run: the first at `at` seconds, `count` of them `gap` seconds apart.
struct Shots {
    std::string at = "4";
    int count = 1;
    std::string gap = "1";
};

// The environment of a run named `name` driven by the scripted `input` at most 25 frames a
// second, with its pictures as <name>.png (<name>-<n>.png when several) in the build folder.
inline std::map<std::string, std::string> scripted(const std::string& name, const std::string& input, const Shots& shots) {
    const std::filesystem::path build = support::binary_dir();
    return {{"VORN_FPS_CAP", "25"},
            {"VORN_INPUT", input},
            {"VORN_SHOT", (build / (name + ".png")).string()},
            {"VORN_SHOT_AT", shots.at},
            {"VORN_SHOTS", std::to_string(shots.count)},
            {"VORN_SHOT_GAP", shots.gap}};
}

// Ayla's run of the built client on a fresh sample folder against the small world of `world`,
// driven by the scripted `input`, at most 25 frames a second, with its pictures as
// <name>-<n>.png and its log as <name>.log in the build folder; `more` on top of the
// environment; `server_out` keeps the server for a look at what it received.
inline support::Ran play_input(const std::string& name, testserver::WorldOptions world, const std::string& input,
                               const Shots& shots, std::map<std::string, std::string> more = {},
                               std::unique_ptr<testserver::Server>* server_out = nullptr) {
    using namespace std::chrono_literals;
    const std::filesystem::path build = support::binary_dir();
    support::TempDir dir("vorn-" + name);
    EXPECT_TRUE(sample::write(dir / "sample"));
    auto server = small_server(std::make_shared<testserver::Accounts>("Ayla"), std::move(world));
    if (!server) return {};
    for (int i = 1; i <= shots.count; ++i) std::filesystem::remove(build / fmt::format("{}-{}.png", name, i));
    std::map<std::string, std::string> env = scripted(name, input, shots);
    env["VORN_CHAR"] = "Ayla";
    for (auto& [k, v] : more) env[k] = std::move(v);
    support::Ran r = support::run_logged({(build / "vorn-client").string()}, client_env(dir.path(), *server, std::move(env)),
                                         build / (name + ".log"), 240s);
    if (server_out) *server_out = std::move(server);
    return r;
}

// A run in phone mode on an 800 x 400 screen at 25 frames a second, driven by the scripted
// `input`, with its pictures as <name>.png (<name>-<n>.png when several) and its log as
// <name>.log in the build folder; `more` on top of the environment.
inline support::Ran phone_run(const std::filesystem::path& dir, const testserver::Server& server, const std::string& name,
                              const std::string& input, const Shots& shots, std::map<std::string, std::string> more = {}) {
    using namespace std::chrono_literals;
    const std::filesystem::path build = support::binary_dir();
    std::map<std::string, std::string> env = scripted(name, input, shots);
    env["VORN_PHONE"] = "1";
    env["VORN_SIZE"] = "800x400";
    for (auto& [k, v] : more) env[k] = std::move(v);
    return support::run_logged({(build / "vorn-client").string()}, client_env(dir, server, std::move(env)),
                               build / (name + ".log"), 240s);
}

}  // namespace sample
