// End to end: the built client against a game server that is down. It dials again every few
// seconds without asking the updater (the last ask is recent); the player's Refresh click asks
// the updater again, the login waiting for its answer, before the dial.
#include "logged.hpp"

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(RetryRun, RefreshAsksTheUpdaterBeforeItDials) {
    support::TempDir dir{"vorn-retry"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    const fs::path build = support::binary_dir();
    // The developer version watch stands in for the release server: its ask goes to a front
    // that is not there and ends at once. The updater counts real seconds, the scripted input
    // game seconds (2.5 a real one): the click comes well after 15 real seconds.
    const auto dialled_after_ask = [](const std::string& log) {
        const std::size_t ask = log.find("update: asking the update server again, the login waits");
        return ask != std::string::npos && log.find("login: dialling the down server again", ask) != std::string::npos;
    };
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_USER", ""},
                                                                  {"VORN_PASS", ""},
                                                                  {"VORN_SERVER", "127.0.0.1:9"},
                                                                  {"VORN_WATCH", "mac,1"},
                                                                  {"VORN_FRONT_HTTPS", "https://127.0.0.1:9"},
                                                                  {"VORN_INPUT", "45 click 320,240"},
                                                                  {"VORN_SHOT", (dir / "retry.png").string()},
                                                                  {"VORN_SHOT_AT", "48"}}),
                                              build / "retry-run.log", dialled_after_ask);
    std::error_code ec;
    fs::copy_file(dir / "retry.png", build / "retry-run.png", fs::copy_options::overwrite_existing, ec);
    const std::size_t click = r.output.find("login: refresh clicked, dialling now");
    ASSERT_NE(click, std::string::npos) << r.output;
    const std::size_t ask = r.output.find("update: asking the update server again, the login waits");
    EXPECT_NE(ask, std::string::npos) << "the Refresh click asks the updater\n" << r.output;
    EXPECT_GT(ask, click);
    EXPECT_EQ(r.output.substr(0, click).find("update: asking the update server again"), std::string::npos)
        << "the redials before it do not ask (the last ask is less than 120 s old)";
    EXPECT_TRUE(dialled_after_ask(r.output)) << "the dial goes once the answer came\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::login::REDIAL)) << r.output;
}

}  // namespace
