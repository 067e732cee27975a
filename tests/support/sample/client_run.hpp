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

#include <gtest/gtest.h>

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

}  // namespace sample
