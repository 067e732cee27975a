// End to end: the built client on the sample world, told by VORN_CRASH_FAKE to crash once the
// hero is in the world. A panic is posted at once to the test front's report sink with its head
// line and the recent log; a fatal signal leaves its number for the next start.
#include "fixture.hpp"

#include "support/http/test_http.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"

#include <chrono>
#include <mutex>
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
    void SetUp() override { ASSERT_TRUE(sample::write(dir / "sample")); }

    // One run that crashes as `kind` says; its log stays in the build folder.
    support::Ran crash(const std::string& kind, const testhttp::Server& front) {
        auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
        EXPECT_TRUE(server);
        if (!server) return {};
        return support::run_logged({(BUILD / "vorn-client").string()},
                                   sample::client_env(dir.path(), *server,
                                                      {{"VORN_CRASH_FAKE", kind},
                                                       {"VORN_TELEMETRY", "1"},  // a scripted run that still reports
                                                       {"VORN_STORE", (dir / "store").string()},
                                                       {"VORN_FRONT_HTTPS", front.https_base()},
                                                       {"VORN_FRONT_CA", front.ca_file().string()}}),
                                   BUILD / ("crash-" + kind.substr(0, kind.find('@')) + ".log"), 60s);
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

TEST_F(CrashRun, AFatalSignalLeavesItsNumber) {
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    const support::Ran r = crash("segv@0", *front);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("bugreport: VORN_CRASH_FAKE segv"), std::string::npos) << r.output;
    EXPECT_EQ(support::read_file(dir / "store" / "crashsig.txt"), "11");
    EXPECT_TRUE(posts(*front).empty()) << "a signal is reported by the next start only";
}

}  // namespace
