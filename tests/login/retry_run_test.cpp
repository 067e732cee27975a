// End to end: the built client against a game server that is down. It dials again every few
// seconds without asking the updater (the last ask is recent); the player's Refresh click asks
// the updater again, the login waiting for its answer, before the dial. And the developer
// auto-login behind a newer release's offer: nothing reaches the server until Later.
#include "logged.hpp"

#include <atomic>
#include <memory>

#include "net/frames.hpp"
#include "tests/update/logged.hpp"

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

// The offer comes in the first frame, with the line to the server often already up: the
// auto-login must see its hold in that same frame.
TEST(RetryRun, TheAutoLoginWaitsBehindANewerReleaseUntilLater) {
    support::TempDir dir{"vorn-held-login"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    const auto logins = [&server] {
        std::size_t n = 0;
        for (const testserver::Bytes& f : server->received()) n += net::is(f, 0xF1, 0x01);
        return n;
    };
    // What the server had by 25 frames after the start (the "1 move" step), well before Later.
    struct Seen {
        std::optional<std::size_t> held;
        bool later_first = false;
    };
    auto seen = std::make_shared<Seen>();
    const auto reached = [&, seen](const std::string& log) {
        if (!seen->held && log.find("input: 1 move") != std::string::npos) {
            seen->later_first = log.find("update: Later pressed") != std::string::npos;
            seen->held = logins();
        }
        return seen->held && log.find("login: characters: ") != std::string::npos;
    };
    const support::Ran r =
        sample::run_client(sample::client_env(dir.path(), *server, {{"VORN_FAKE_NEWER", "mac"}, {"VORN_INPUT", "1 move 300,300; 8 click 375,245"}}),
                           fs::path(support::binary_dir()) / "held-login-run.log", reached);
    EXPECT_TRUE(support::logged_in(r.output, logged::update::OFFERED, "a newer build", 2, ", 42 MB", "Update", " or Later")) << r.output;
    ASSERT_TRUE(seen->held) << r.output;
    ASSERT_FALSE(seen->later_first) << "Later came before the look at the server\n" << r.output;
    EXPECT_EQ(*seen->held, 0u) << "a login reached the server while the offer held it\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::PRESSED, "Later")) << r.output;
    EXPECT_LT(support::logged_line(r.output, logged::update::PRESSED, "Later"),
              support::logged_line(r.output, logged::login::CHARACTERS, support::any_text));
    EXPECT_EQ(logins(), 1u);
}

}  // namespace
