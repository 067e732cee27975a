// End to end: the built client on the sample world. F12 opens the report window, the typed
// description and Send make the report, whose screenshot and text reach the test front; a
// report made while the front is down waits in its folder and goes at the next start.
#include "logged.hpp"

#include "support/http/test_http.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"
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
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

// The hero is in the world by 8 s; the window stands at (225, 20), its Send at (261, 397).
// VORN_TYPE starts at 2 s, a character each 0.15 s: the waits bring the text after the window.
const std::string OPEN_AND_SEND = "8 key F12; 16 click 261,397";
const std::string TYPED = std::string(50, '~') + "The gate keeper stands in the wall";

std::vector<testhttp::Request> reports(const testhttp::Server& front) {
    std::vector<testhttp::Request> out;
    for (auto& r : front.requests())
        if (r.path == "/report") out.push_back(r);
    return out;
}

std::vector<fs::path> folders(const fs::path& base) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base, ec)) out.push_back(e.path());
    return out;
}

class ReportRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::SLACK > 1) GTEST_SKIP() << "timed in real time";
        ASSERT_TRUE(sample::write(dir / "sample"));
    }

    std::map<std::string, std::string> env(const std::string& front_https, const fs::path& ca,
                                           std::map<std::string, std::string> more) {
        server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
        EXPECT_TRUE(server);
        more.insert({{"VORN_TELEMETRY", "1"},  // a scripted run that still sends what waits
                     {"VORN_STORE", (dir / "store").string()},
                     {"VORN_REPORTS", (dir / "reports").string()},
                     {"VORN_FRONT_HTTPS", front_https},
                     {"VORN_FRONT_CA", ca.string()}});
        return sample::client_env(dir.path(), *server, std::move(more));
    }

    // Runs the client until `done` holds, then ends it; its log.
    std::string run_until(const std::string& name, const std::map<std::string, std::string>& vars,
                          const std::function<bool(const std::string&)>& done) {
        return sample::run_client(vars, BUILD / (name + ".log"), done).output;
    }

    support::TempDir dir{"vorn-report"};
    std::unique_ptr<testserver::Server> server;
};

TEST_F(ReportRun, F12TypedTextAndSendReachTheFrontWithTheScreenshot) {
    std::mutex lock;
    std::vector<std::string> said;
    auto front = testhttp::Server::start(testserver::report_routes([&](std::string_view l) {
                     std::lock_guard g(lock);
                     said.emplace_back(l);
                 })).value();
    const std::string out = run_until("report-send",
                                      env(front->https_base(), front->ca_file(),
                                          {{"VORN_INPUT", OPEN_AND_SEND}, {"VORN_TYPE", TYPED}}),
                                      [&](const std::string&) { return !reports(*front).empty(); });
    EXPECT_TRUE(support::logged_in(out, logged::bugreport::ASKED, "F12")) << out;
    EXPECT_TRUE(support::logged_in(out, logged::bugreport::WINDOW_OPEN, "Some((225.0, 20.0))")) << out;
    EXPECT_TRUE(support::logged_in(out, logged::bugreport::SHOT_TAKEN, 1024, 768, support::any_text, 960)) << out;
    const auto got = reports(*front);
    ASSERT_EQ(got.size(), 1u) << out;
    const std::string& body = got[0].body;
    EXPECT_TRUE(body.starts_with("# Problem report, ")) << body.substr(0, 200);
    EXPECT_NE(body.find(" UTC\n\nThe gate keeper stands in the wall\n\n## When and where\n"), std::string::npos)
        << body.substr(0, 400);
    EXPECT_NE(body.find("\n- Name: Ayla, "), std::string::npos) << body.substr(0, 3000);
    EXPECT_EQ(body.find("\n- 0 fps over the last second"), std::string::npos) << "the frame pacing's rate";
    EXPECT_NE(body.find("\n## Machine\n\n- vorn-client 1897, commit "), std::string::npos);
    EXPECT_NE(body.find("\n## Screenshot\n\ndata:image/jpeg;base64,/9j/"), std::string::npos) << "a JPEG's first bytes";
    EXPECT_EQ(body.find("secret"), std::string::npos) << "the password stays out of the report";
    {
        std::lock_guard g(lock);
        ASSERT_FALSE(said.empty());
        EXPECT_NE(said.back().find(" KB screenshot)"), std::string::npos) << said.back();
    }
    // The folder keeps the report with the full-size picture; nothing waits any more.
    const auto kept = folders(dir / "reports");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].filename().string().ends_with("-Ayla")) << kept[0];
    for (const char* file : {"report.md", "log.txt", "shot.png"}) EXPECT_TRUE(fs::exists(kept[0] / file)) << file;
    std::error_code ec;
    fs::copy_file(kept[0] / "shot.png", BUILD / "report-send-shot.png", fs::copy_options::overwrite_existing, ec);
    for (int i = 0; i < 50 && fs::exists(kept[0] / "unsent.txt"); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(kept[0] / "unsent.txt"));
}

// The password the client logs in with, typed by mistake into the chat line and into the
// report's own box, goes out in no part of the report and stays out of its folder: the login
// hands it to the report's scrubbing, and the typed description is scrubbed too.
TEST_F(ReportRun, TheLoginsPasswordTypedInChatAndInTheReportStaysOut) {
    const std::string password = "Sekr1tPw";  // the client logs in with it (VORN_PASS)
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    // In the world by 8 s; the chat line (Enter, the text, Enter), then "/bug" opens the window,
    // whose box has the keys once it is open.
    const std::string typed = std::string(46, '~') + "|my pw " + password + " fails|" + "|/bug|" + "~~~~" + "at " + password +
                              " it broke";
    const std::string out = run_until("report-password",
                                      env(front->https_base(), front->ca_file(),
                                          {{"VORN_PASS", password}, {"VORN_TYPE", typed}, {"VORN_INPUT", "19 click 261,397"}}),
                                      [&](const std::string&) { return !reports(*front).empty(); });
    EXPECT_TRUE(support::logged_in(out, logged::bugreport::ASKED, "/bug")) << out;
    const auto got = reports(*front);
    ASSERT_EQ(got.size(), 1u) << out;
    const std::string& body = got[0].body;
    EXPECT_EQ(body.find(password), std::string::npos) << "the password went out";
    EXPECT_NE(body.find("UTC\n\nat (left out) it broke\n"), std::string::npos) << body.substr(0, 400);
    EXPECT_NE(body.find("my pw (left out) fails"), std::string::npos) << "the chat line, scrubbed";
    const auto kept = folders(dir / "reports");
    ASSERT_EQ(kept.size(), 1u);
    for (const char* file : {"report.md", "log.txt"})
        EXPECT_EQ(support::read_file(kept[0] / file).find(password), std::string::npos) << file;
}

// The window as the player sees it: its shade darkens the box the typed text shows in.
TEST_F(ReportRun, TheWindowShowsTheTypedTextInItsBox) {
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    const fs::path shot = BUILD / "report-window.png";
    std::error_code ec;
    fs::remove(shot, ec);
    auto vars = env(front->https_base(), front->ca_file(),
                    {{"VORN_INPUT", "8 key F12"}, {"VORN_TYPE", TYPED}, {"VORN_SHOT", shot.string()}, {"VORN_SHOT_AT", "16"}});
    const support::Ran r = sample::run_client(vars, BUILD / "report-window.log");
    ASSERT_EQ(r.code, 0) << r.output;
    const auto bytes = vorn::read(shot);
    ASSERT_TRUE(bytes) << r.output;
    const auto picture = vorn::decode_picture(*bytes);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1024u);
    // The box: (237, 76) to (403, 216) of the 640 x 480 screen, 1.6 window pixels each.
    std::uint64_t sum = 0, bright = 0, n = 0;
    for (std::uint32_t y = 126; y < 340; ++y)
        for (std::uint32_t x = 384; x < 640; ++x) {
            const std::uint8_t* p = &picture->rgba[(std::size_t(y) * picture->width + x) * 4];
            const unsigned l = (p[0] + p[1] + p[2]) / 3;
            sum += l;
            bright += l > 180;
            ++n;
        }
    EXPECT_LT(sum / n, 70u) << "the shade is dark";
    EXPECT_GT(bright, 100u) << "the typed text shows in light letters";
}

TEST_F(ReportRun, AReportMadeWhileTheFrontIsDownGoesAtTheNextStart) {
    auto front = testhttp::Server::start(testserver::report_routes({})).value();
    std::string down_at;
    {
        auto gone = testhttp::Server::start(testserver::report_routes({})).value();
        down_at = gone->https_base();  // nothing listens there once it is gone
    }
    const std::string first = run_until("report-down",
                                        env(down_at, front->ca_file(), {{"VORN_INPUT", OPEN_AND_SEND}, {"VORN_TYPE", TYPED}}),
                                        [&](const std::string& log) {
                                            return support::logged_in(log, logged::bugreport::NOT_SENT, support::any_text);
                                        });
    ASSERT_TRUE(support::logged_in(first, logged::bugreport::SAVED, support::any_text)) << first;
    const auto kept = folders(dir / "reports");
    ASSERT_EQ(kept.size(), 1u) << first;
    const std::string waiting = support::read_file(kept[0] / "unsent.txt");
    ASSERT_TRUE(waiting.starts_with("# Problem report, ")) << first;

    const std::string next = run_until("report-down-next", env(front->https_base(), front->ca_file(), {}),
                                       [&](const std::string&) { return !reports(*front).empty(); });
    EXPECT_TRUE(support::logged_in(next, logged::bugreport::LEFT_UNSENT, 1)) << next;
    const auto got = reports(*front);
    ASSERT_EQ(got.size(), 1u) << next;
    EXPECT_EQ(got[0].body, waiting) << "the next start sends what the first meant to post";
    for (int i = 0; i < 50 && fs::exists(kept[0] / "unsent.txt"); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(kept[0] / "unsent.txt"));
}

}  // namespace
