// End to end: the built client on the sample world, told by VORN_CRASH_FAKE to crash once the
// hero is in the world. A panic is posted at once to the test front's report sink with its head
// line and the recent log; a fatal signal leaves its number and the next start reports it; a
// client killed mid-play is reported by the next start; a hang is caught by the watchdog; a
// click that nothing answered is reported once.
#include "fixture.hpp"
#include "logged.hpp"

#include "support/http/test_http.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/slack.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"

#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include "support/paths/paths.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

// The crash posts the front took (the client asks it other things too).
std::vector<testhttp::Request> posts(const testhttp::Server& front) {
    std::vector<testhttp::Request> out;
    for (auto& r : front.requests())
        if (r.path == "/crash" || r.path == "/report") out.push_back(r);
    return out;
}

class CrashRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The watchdog and the alive beat count the wall clock: a sanitized client, several times
        // slower, stalls past their thresholds while it loads and reports hangs of its own.
        if (support::SLACK > 1) GTEST_SKIP() << "timed in real time";
        ASSERT_TRUE(sample::write(dir / "sample"));
    }

    // One run that crashes as `kind` says; its log stays in the build folder.
    support::Ran crash(const std::string& kind, const testhttp::Server& front) {
        auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
        EXPECT_TRUE(server);
        if (!server) return {};
        return sample::run_client(sample::client_env(dir.path(), *server,
                                                     {{"VORN_CRASH_FAKE", kind},
                                                      {"VORN_TELEMETRY", "1"},  // a scripted run that still reports
                                                      {"VORN_STORE", (dir / "store").string()},
                                                      {"VORN_FRONT_HTTPS", front.https_base()},
                                                      {"VORN_FRONT_CA", front.ca_file().string()}}),
                                  BUILD / ("crash-" + kind.substr(0, kind.find('@')) + ".log"));
    }

    std::map<std::string, std::string> env(const testhttp::Server& front, const testserver::Server& server,
                                           std::map<std::string, std::string> more) {
        more.insert({{"VORN_TELEMETRY", "1"},
                     {"VORN_STORE", (dir / "store").string()},
                     {"VORN_FRONT_HTTPS", front.https_base()},
                     {"VORN_FRONT_CA", front.ca_file().string()}});
        return sample::client_env(dir.path(), server, std::move(more));
    }

    // Runs the client until `done` holds, then stops it with `stop`; its log.
    std::string run_until(const std::string& name, const std::map<std::string, std::string>& vars,
                          const std::function<bool()>& done, int stop = SIGTERM) {
        return support::run_until({(BUILD / "vorn-client").string()}, vars, BUILD / (name + ".log"), sample::RUN_LIMIT,
                                  [&](const std::string&) { return done(); }, stop)
            .output;
    }

    // The next start of a client on the same store, until it has posted its crash report.
    std::string next_start(const std::string& name, const testhttp::Server& front, std::size_t before) {
        auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
        if (!server) return {};
        return run_until(name, env(front, *server, {}), [&] { return posts(front).size() > before; });
    }

    support::TempDir dir{"vorn-crash"};
};

TEST_F(CrashRun, APanicInTheWorldIsPostedAtOnce) {
    std::mutex lock;
    std::vector<std::string> said;
    auto front = testhttp::Server::start(testserver::report_routes([&](std::string_view l) {
                     std::lock_guard g(lock);
                     said.emplace_back(l);
                 })).value();
    const support::Ran r = crash("panic@0", *front);
    EXPECT_NE(r.output.find("bugreport: VORN_CRASH_FAKE panic"), std::string::npos) << r.output;
    const auto got = posts(*front);
    ASSERT_EQ(got.size(), 1u) << r.output;
    const std::string& body = got[0].body;
    EXPECT_TRUE(body.starts_with("crash\tkind=panic\tbuild=1897\t")) << body;
    EXPECT_NE(body.find("VORN_CRASH_FAKE: a panic for the crash scenario"), std::string::npos) << body;
    EXPECT_NE(body.find("\n## Log\n\n"), std::string::npos) << body;
    // The renderer's adapter line names the graphics card in the head and the machine line.
    EXPECT_NE(body.find(" (Gl)\t"), std::string::npos) << body;
    EXPECT_NE(body.find("; AdapterInfo { name: \""), std::string::npos) << body;
    EXPECT_NE(body.find("WARN bugreport: VORN_CRASH_FAKE panic\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("secret"), std::string::npos) << "the password stays out of the report";
    EXPECT_FALSE(fs::exists(dir / "store" / "running.txt"));
}

TEST_F(CrashRun, AFatalSignalLeavesItsNumberAndTheNextStartReportsIt) {
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    const support::Ran r = crash("segv@6", *front);  // after the first alive beat has saved the log
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("bugreport: VORN_CRASH_FAKE segv"), std::string::npos) << r.output;
    EXPECT_EQ(support::read_file(dir / "store" / "crashsig.txt"), "11");
    ASSERT_TRUE(posts(*front).empty()) << "a signal is reported by the next start only";

    const std::string out = next_start("crash-segv-next", *front, 0);
    const auto got = posts(*front);
    ASSERT_EQ(got.size(), 1u) << out;
    const std::string& body = got[0].body;
    EXPECT_TRUE(body.starts_with("crash\tkind=signal\tbuild=1897\t")) << body;
    EXPECT_NE(body.find("\tstate=running\tuptime="), std::string::npos) << body;
    EXPECT_TRUE(body.find("\tsig=SIGSEGV\n\n# Unclean exit, ") != std::string::npos) << body;
    EXPECT_NE(body.find("did not end by itself. It was running: "), std::string::npos) << body;
    EXPECT_NE(body.find("## Log\n\n"), std::string::npos) << body;
    EXPECT_NE(body.find(" INFO world: entered Dodiduze"), std::string::npos) << "the saved log of the crashed run\n" << body;
    EXPECT_NE(body.find(" INFO server: playing as (left out)"), std::string::npos) << "the character's name left out\n" << body;
    EXPECT_EQ(body.find("secret"), std::string::npos) << "the password stays out of the report";
    EXPECT_FALSE(fs::exists(dir / "store" / "crashsig.txt"));
}

TEST_F(CrashRun, AClientKilledMidPlayIsReportedByTheNextStart) {
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    const fs::path runlog = dir / "store" / "runlog.txt";
    run_until("crash-killed", env(*front, *server, {}),
              [&] { return support::read_file(runlog).find("world: entered Dodiduze") != std::string::npos; }, SIGKILL);
    ASSERT_TRUE(fs::exists(dir / "store" / "running.txt"));
    EXPECT_TRUE(posts(*front).empty());

    const std::string out = next_start("crash-killed-next", *front, 0);
    const auto got = posts(*front);
    ASSERT_EQ(got.size(), 1u) << out;
    EXPECT_TRUE(got[0].body.starts_with("crash\tkind=unclean\tbuild=1897\t")) << got[0].body;
    EXPECT_EQ(got[0].body.find("\tsig="), std::string::npos) << got[0].body;
}

TEST_F(CrashRun, AHangIsCaughtByTheWatchdogAndReportedWhenFramesReturn) {
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    const std::string out =
        run_until("crash-hang", env(*front, *server, {{"VORN_CRASH_FAKE", "hang@0"}, {"VORN_HANG_SECS", "3"}}),
                  [&] { return !posts(*front).empty(); });
    EXPECT_TRUE(support::logged_in(out, logged::startup::HANG, 3)) << out;
    EXPECT_TRUE(support::logged_in(out, logged::startup::FRAMES_BACK, support::any_text)) << out;
    const auto got = posts(*front);
    ASSERT_EQ(got.size(), 1u) << out;
    const std::string& body = got[0].body;
    EXPECT_TRUE(body.starts_with("crash\tkind=hang\tbuild=1897\t")) << body;
    EXPECT_NE(body.find("\n\n# Hang, "), std::string::npos) << body;
    EXPECT_NE(body.find("The game drew no frame for 1"), std::string::npos) << body;
    EXPECT_NE(body.find("WARN bugreport: no frame for 3 s, a hang"), std::string::npos) << "its log\n" << body;
    EXPECT_FALSE(fs::exists(dir / "store" / "running.txt")) << "a quit signal ends the run cleanly";
}

TEST_F(CrashRun, AClickNothingAnsweredIsReportedOnce) {
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    // The hero stands in the middle of the screen (512, 384 of the window): clicks on him walk nowhere.
    const std::string out = run_until(
        "crash-freeze",
        env(*front, *server,
            {{"VORN_INPUT", "8 click 320,240; 12 click 320,240; 16 click 320,240; 20 click 320,240; 24 click 320,240"}}),
        [&] { return !posts(*front).empty(); });
    const auto got = posts(*front);
    ASSERT_EQ(got.size(), 1u) << out;
    EXPECT_TRUE(got[0].body.starts_with("crash\tkind=freeze\tbuild=1897\t")) << got[0].body;
    EXPECT_NE(got[0].body.find("\n\n# Freeze, "), std::string::npos) << got[0].body;
    EXPECT_NE(got[0].body.find(" s: a click at (512.0, 384.0) did nothing for 1.5 s: focus "), std::string::npos)
        << got[0].body;
}

}  // namespace
