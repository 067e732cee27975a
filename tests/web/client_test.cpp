// End to end: the built client on the sample folder against the test server and its web front.
// In the game the news icon (six unread items) opens the news window; the wheel scrolls it
// and the read mark reaches the front with the hero's account. On the login screen the icon
// toggles the window directly, and Escape closes it again.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/text.hpp"
#include "logged.hpp"
#include "support/http/test_http.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"
#include "support/server/news_front.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lw = logged::web;

const fs::path BUILD = support::binary_dir();

// The lines of a run's output that hold the line.
template <class... V>
int count_in(std::string_view output, const support::Logged& line, const V&... values) {
    // Adds one for each line that matches, so a message found twice in the same line still counts
    // once.
    int n = 0;
    for (std::string_view l : text::split(output, '\n')) n += support::logged_in(l, line, values...);
    return n;
}

// Filled by the front's callback while the test runs and read by the test itself, so each access
// to `lines` takes the lock. The callbacks hold the shared pointer by value, so the log lives at
// least as long as they do.
struct FrontLog {
    std::mutex lock;
    std::vector<std::string> lines;
    bool has(std::string_view line) {
        std::lock_guard g(lock);
        // Compares whole lines, not parts of them: "front: seen hero 0 -> 0" would not be found
        // inside a longer line.
        return std::ranges::find(lines, line) != lines.end();
    }
};

TEST(NewsClient, TheIconOpensTheWindowInTheGameTheWheelScrollsAndTheMarkReachesTheFront) {
    support::TempDir dir{"vorn-news"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto log = std::make_shared<FrontLog>();
    // The front has to be up before the client starts, because its host and port are handed over
    // in the client's environment. If it can't start, value() throws and the test fails here.
    auto front = testhttp::Server::start(testserver::front_routes([log](std::string_view l) {
                     std::lock_guard g(log->lock);
                     log->lines.emplace_back(l);
                 })).value();
    testserver::WorldOptions world;
    world.appear_after = 24h;
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // The icon in the game's top-left corner; the wheel down over the window.
    const std::string input = "8 click 176,42; 9 move 100,200; 9.2 wheel -1";
    // The times in the input build on each other: the click at 8 s opens the window, the move at 9
    // s puts the pointer over it, and only then does the wheel turn at 9.2 s. The picture at 11 s
    // is taken after all of them.
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_INPUT", input},
                                                                  {"VORN_FRONT", front->host_port()},
                                                                  {"VORN_SHOT", (BUILD / "news-game.png").string()},
                                                                  {"VORN_SHOT_AT", "11"}}),
                                              BUILD / "news-client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t n = testserver::WORLD_NEWS.size();
    EXPECT_TRUE(support::logged_in(r.output, lw::NEWS_APPLIED, n, n)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lw::NEWS_WINDOW, "open")) << r.output;
    // One notch down, given as -1 in the input, is logged as 3.
    EXPECT_TRUE(support::logged_in(r.output, lw::NEWS_WHEEL, 3, support::any_text)) << r.output;
    EXPECT_TRUE(log->has("front: seen hero 0 -> 0")) << "the mark went with the account in the game";
    // The newest item stands first in the list, so its id is the mark expected once the window has
    // been read. Taking it from the list keeps the test right when the sample news change.
    const std::string newest = std::to_string(testserver::WORLD_NEWS.front().id);
    EXPECT_TRUE(log->has("front: seen hero " + newest + " -> " + newest)) << "reading marked the newest item seen";
}

TEST(NewsClient, OnTheLoginScreenTheIconTogglesTheWindowAndEscapeClosesIt) {
    support::TempDir dir{"vorn-news-login"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto log = std::make_shared<FrontLog>();
    auto front = testhttp::Server::start(testserver::front_routes([log](std::string_view l) {
                     std::lock_guard g(log->lock);
                     log->lines.emplace_back(l);
                 })).value();
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    // Click, Escape, click: the window opens at 3 s, closes at 5 s and opens again at 6 s, which
    // makes the two "open" lines and the one "closed" line counted below. With pictures from 2.5 s
    // on, 1.5 s apart, the one at 2.5 s comes before the click, the one at 4 s shows the window
    // and the one at 5.5 s follows the Escape.
    const std::string input = "3 click 24,20; 5 key Escape; 6 click 24,20";
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_USER", ""},
                                                                  {"VORN_PASS", ""},
                                                                  {"VORN_INPUT", input},
                                                                  {"VORN_FRONT", front->host_port()},
                                                                  {"VORN_SHOT", (BUILD / "news-login.png").string()},
                                                                  {"VORN_SHOT_AT", "2.5"},
                                                                  {"VORN_SHOTS", "3"},
                                                                  {"VORN_SHOT_GAP", "1.5"}}),
                                              BUILD / "news-login.log");
    ASSERT_EQ(r.code, 0) << r.output;
    // Exact counts rather than a mere search, since an icon that opened the window twice without
    // closing it, or an Escape that did nothing, would otherwise pass.
    EXPECT_EQ(count_in(r.output, lw::NEWS_WINDOW, "open"), 2) << r.output;
    EXPECT_EQ(count_in(r.output, lw::NEWS_WINDOW, "closed"), 1) << r.output;
    // The front is still running at this point and its callback may add a line, so the lock is
    // held for the whole loop.
    std::lock_guard g(log->lock);
    for (const std::string& l : log->lines)
        EXPECT_EQ(l.find("front: seen"), std::string::npos) << "no mark before a login: " << l;
}

}  // namespace
