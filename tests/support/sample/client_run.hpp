// Running the built client on the sample folder against the small world's test server, as the
// sample runs and the features' end-to-end runs do: the server with the time-outs a slow
// machine needs, and the client's environment for an offscreen run logged in as hero/secret
// with a fixed time step. Header-only; link test_server.
#pragma once

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/paths/paths.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/test_server.hpp"
#include "support/server/timeline.hpp"
#include "support/server/world.hpp"

namespace sample {

inline std::unique_ptr<testserver::Server> small_server(std::shared_ptr<testserver::Accounts> accounts,
                                                        testserver::WorldOptions world = {}) {
    using namespace std::chrono_literals;
    testserver::Config cfg;
    world.client_clock = true;  // client_env has the client report it
    cfg.game = testserver::small_world(std::move(accounts), std::move(world));
    cfg.step_timeout = 30s;
    cfg.accept_timeout = 30s;
    auto server = testserver::Server::start(std::move(cfg));
    EXPECT_TRUE(server) << server.error();
    return server ? std::move(*server) : nullptr;
}

// A run's VORN_SEND steps `own` with the clock frames by which the small world keeps to the
// client's clock (support/server/timeline.hpp), in the order of their times.
inline std::string with_clock(std::string_view own) {
    std::vector<std::pair<double, std::string>> steps;
    const std::string clock = testserver::clock_steps(std::chrono::minutes(10));
    for (std::string_view all : {own, std::string_view(clock)})
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = std::min(all.find(';', at), all.size());
            std::string step(all.substr(at, end - at));
            at = end + 1;
            step.erase(0, step.find_first_not_of(' '));
            if (!step.empty()) steps.emplace_back(std::strtod(step.c_str(), nullptr), std::move(step));
        }
    std::ranges::stable_sort(steps, {}, &std::pair<double, std::string>::first);
    std::string out;
    for (const auto& [_, step] : steps) out += (out.empty() ? "" : "; ") + step;
    return out;
}

// The environment of an offscreen run on the sample folder under `dir` against `server`, with
// `more` on top (an empty value removes a name, but for VORN_SEND, which always carries the
// clock frames).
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
    env["VORN_SEND"] = with_clock(env["VORN_SEND"]);
    return env;
}

// The one time limit of a run of the client, a backstop: a run ends as soon as what it waits
// for has come, the client's last screenshot (after which it ends by itself) or the lines its
// test of the log asks for. A quiet machine takes up to two minutes for the longest run, one at
// half speed twice that.
inline constexpr std::chrono::seconds RUN_LIMIT{270};

// What a run waits for in the client's log so far; none: the client's own end.
using Reached = std::function<bool(const std::string&)>;

// Every one of `patterns` (regular expressions, as logged() reads them) is in the log. Each
// look reads only the whole lines written since the last.
inline Reached until_logged(const std::vector<std::string>& patterns) {
    struct Seen {
        std::vector<std::regex> missing;
        std::size_t read = 0;
    };
    auto seen = std::make_shared<Seen>();
    for (const std::string& p : patterns) seen->missing.emplace_back(p);
    return [seen](const std::string& log) {
        const std::size_t end = log.rfind('\n');
        for (std::size_t at = seen->read; end != std::string::npos && at <= end && !seen->missing.empty();) {
            const std::size_t nl = log.find('\n', at);
            const std::string line = log.substr(at, nl - at);
            std::erase_if(seen->missing, [&](const std::regex& re) { return std::regex_search(line, re); });
            at = nl + 1;
        }
        if (end != std::string::npos) seen->read = std::max(seen->read, end + 1);
        return seen->missing.empty();
    };
}

// The built client with `env`, its output in `log`, until `reached` holds for its log (then it
// is sent `stop`, by default asked to end) or it ends by itself, within RUN_LIMIT.
inline support::Ran run_client(const std::map<std::string, std::string>& env, const std::filesystem::path& log,
                               const Reached& reached = {}, int stop = SIGTERM) {
    return support::run_until({(std::filesystem::path(support::binary_dir()) / "vorn-client").string()}, env, log, RUN_LIMIT,
                              [&](const std::string& so_far) { return reached && reached(so_far); }, stop);
}

// Ayla's run of the built client on a fresh sample folder against the small world of `world`,
// at most 25 frames a second (the world keeps to the client's clock, timeline.hpp), with
// `shots` pictures from `at` seconds on, `gap` apart; the log and the pictures stay in the
// build folder as <name>.log and <name>-<n>.png.
inline support::Ran play_sample(const std::string& name, testserver::WorldOptions world, int shots, std::string_view at,
                                std::string_view gap, const Reached& reached = {}) {
    using namespace std::chrono_literals;
    const std::filesystem::path build = support::binary_dir();
    support::TempDir dir("vorn-" + name);
    EXPECT_TRUE(sample::write(dir / "sample"));
    auto server = small_server(std::make_shared<testserver::Accounts>("Ayla"), std::move(world));
    if (!server) return {};
    for (int i = 1; i <= shots; ++i) std::filesystem::remove(build / fmt::format("{}-{}.png", name, i));
    return run_client(client_env(dir.path(), *server,
                                 {{"VORN_CHAR", "Ayla"},
                                  {"VORN_LOG", "debug"},  // the effects' lines checked are debug
                                  {"VORN_FPS_CAP", "25"},
                                  {"VORN_SHOT", (build / (name + ".png")).string()},
                                  {"VORN_SHOT_AT", std::string(at)},
                                  {"VORN_SHOTS", std::to_string(shots)},
                                  {"VORN_SHOT_GAP", std::string(gap)}}),
                      build / (name + ".log"), reached);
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
// environment; `server_out` keeps the server for a look at what it received; the run ends
// once `reached` holds, else after the last picture.
inline support::Ran play_input(const std::string& name, testserver::WorldOptions world, const std::string& input,
                               const Shots& shots, std::map<std::string, std::string> more = {},
                               std::unique_ptr<testserver::Server>* server_out = nullptr, const Reached& reached = {}) {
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
    support::Ran r = run_client(client_env(dir.path(), *server, std::move(env)), build / (name + ".log"), reached);
    if (server_out) *server_out = std::move(server);
    return r;
}

// A run in phone mode on an 800 x 400 screen at 25 frames a second, driven by the scripted
// `input`, with its pictures as <name>.png (<name>-<n>.png when several) and its log as
// <name>.log in the build folder; `more` on top of the environment; the run ends once
// `reached` holds, else after the last picture.
inline support::Ran phone_run(const std::filesystem::path& dir, const testserver::Server& server, const std::string& name,
                              const std::string& input, const Shots& shots, std::map<std::string, std::string> more = {},
                              const Reached& reached = {}) {
    using namespace std::chrono_literals;
    const std::filesystem::path build = support::binary_dir();
    std::map<std::string, std::string> env = scripted(name, input, shots);
    env["VORN_PHONE"] = "1";
    env["VORN_SIZE"] = "800x400";
    for (auto& [k, v] : more) env[k] = std::move(v);
    return run_client(client_env(dir, server, std::move(env)), build / (name + ".log"), reached);
}

}  // namespace sample
