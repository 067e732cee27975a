// End to end: the built client on the sample world sends one census line and one usage line a
// run to the test front's sinks, the census without a work time when it goes before the pacing
// measured one; the usage line of a run that crashed while the front was down goes at the next
// start.
#include "logged.hpp"

#include "engine/base/text.hpp"
#include "support/http/test_http.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/sandbox.hpp"
#include "support/sandbox/slack.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"

#include <chrono>
#include <csignal>
#include <functional>
#include <regex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

std::vector<testhttp::Request> posts(const testhttp::Server& front, std::string_view path) {
    std::vector<testhttp::Request> out;
    for (auto& r : front.requests())
        if (r.path == path) out.push_back(r);
    return out;
}

class UsageRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::SLACK > 1) GTEST_SKIP() << "timed in real time";
        ASSERT_TRUE(sample::write(dir / "sample"));
        std::vector<testhttp::Route> routes = testserver::usage_routes({});
        for (auto& r : testserver::report_routes({})) routes.push_back(std::move(r));
        front = testhttp::Server::start(std::move(routes)).value();
    }

    std::map<std::string, std::string> env(const std::string& https, std::map<std::string, std::string> more) {
        server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
        EXPECT_TRUE(server);
        more.insert({{"VORN_TELEMETRY", "1"},
                     {"VORN_STORE", (dir / "store").string()},
                     {"VORN_FRONT_HTTPS", https},
                     {"VORN_FRONT_CA", front->ca_file().string()}});
        return sample::client_env(dir.path(), *server, std::move(more));
    }

    std::string run_until(const std::string& name, const std::map<std::string, std::string>& vars,
                          const std::function<bool(const std::string&)>& done, int stop = SIGTERM) {
        return sample::run_client(vars, BUILD / (name + ".log"), done, stop).output;
    }

    support::TempDir dir{"vorn-usage"};
    std::unique_ptr<testhttp::Server> front;
    std::unique_ptr<testserver::Server> server;
};

// The census goes once the frame pacing closed its first 10 s window of real time, so "work"
// holds a measure (30 s of the fixed-step game clock are 12 s of real time at the least);
// an interval of 0 s is no interval: the run keeps to 300 s, not a line every frame.
TEST_F(UsageRun, OneCensusLineAndOneUsageLineARun) {
    const std::string out = run_until("usage-run", env(front->https_base(), {{"VORN_CENSUS_AFTER", "30"}, {"VORN_TELEMETRY_EVERY", "0"}}),
                                      [&](const std::string&) { return !posts(*front, "/census").empty(); });
    const auto census = posts(*front, "/census");
    ASSERT_EQ(census.size(), 1u) << out;
    EXPECT_TRUE(census[0].body.starts_with("install=")) << census[0].body;
    EXPECT_NE(census[0].body.find("\tscreen=1024x768\tscale=1.0\tfps="), std::string::npos) << census[0].body;
    std::smatch work;
    ASSERT_TRUE(std::regex_search(census[0].body, work, std::regex("\twork=([0-9]+\\.[0-9])\t"))) << census[0].body;
    EXPECT_GT(std::stod(work[1].str()), 0.0) << "the frame work time measured by the pacing";
    for (int i = 0; i < 30 && posts(*front, "/telemetry").empty(); ++i) std::this_thread::sleep_for(100ms);
    const auto usage = posts(*front, "/telemetry");
    ASSERT_EQ(usage.size(), 1u) << "the exit line only (the interval is 300 s)\n" << out;
    const std::string& line = usage[0].body;
    EXPECT_TRUE(line.starts_with("session\tsid=")) << line;
    EXPECT_TRUE(line.ends_with("\tfinal=1\n")) << line;
    EXPECT_NE(line.find("\tmaps=0:"), std::string::npos) << "time on map 0\n" << line;
    for (const auto* body : {&census[0].body, &line}) {
        EXPECT_EQ(body->find("secret"), std::string::npos) << "no password";
        EXPECT_EQ(body->find("hero"), std::string::npos) << "no account";
        EXPECT_EQ(body->find("Ayla"), std::string::npos) << "no character";
    }
    EXPECT_FALSE(fs::exists(dir / "store" / "telemetry.txt")) << "taken by the front";
}

// A census sent on the first frame in the world, before the pacing has closed its first window,
// has no work time to tell: its "work" pair is empty, not a made-up 0.0.
TEST_F(UsageRun, ACensusBeforeTheFirstPacingWindowCarriesNoWorkTime) {
    const std::string out = run_until("usage-early", env(front->https_base(), {{"VORN_CENSUS_AFTER", "0"}}),
                                      [&](const std::string&) { return !posts(*front, "/census").empty(); });
    const auto census = posts(*front, "/census");
    ASSERT_EQ(census.size(), 1u) << out;
    EXPECT_NE(census[0].body.find("\twork=\tworld="), std::string::npos) << census[0].body;
}

TEST_F(UsageRun, TheLineOfARunThatCrashedGoesAtTheNextStart) {
    std::string down;
    {
        auto gone = testhttp::Server::start(testserver::usage_routes({})).value();
        down = gone->https_base();
    }
    // The run crashes (a segmentation fault sent to it) once it has logged its second line: the
    // first is kept by then, whatever its frames' pace. A crash at a fixed time came on a loaded
    // machine before any line was written.
    const auto lines = [](const std::string& log) {
        constexpr std::string_view LINE = "telemetry: session\\tsid=";  // the log shows a tab as \t
        std::size_t n = 0;
        for (std::size_t at = log.find(LINE); at != std::string::npos; at = log.find(LINE, at + 1)) ++n;
        return n;
    };
    const std::string first = run_until(
        "usage-crash", env(down, {{"VORN_TELEMETRY_EVERY", "1"}}), [&](const std::string& log) { return lines(log) >= 2; },
        SIGSEGV);
    const std::string kept = support::read_file(dir / "store" / "telemetry.txt");
    ASSERT_TRUE(kept.starts_with("session\tsid=")) << first;
    const std::string next = run_until("usage-crash-next", env(front->https_base(), {}),
                                       [&](const std::string&) { return !posts(*front, "/telemetry").empty(); });
    EXPECT_TRUE(support::logged_in(next, logged::telemetry::PENDING)) << next;
    const auto usage = posts(*front, "/telemetry");
    ASSERT_FALSE(usage.empty()) << next;
    EXPECT_EQ(usage[0].body, std::string(text::trim(kept)) + "\n") << "the crashed run's own line";
}

}  // namespace
