// A player on the sample world, the built client driven by scripted clicks and keys: the
// party invitation's box is answered by a click on its OK, a whisper is addressed through
// the name box and sent to its partner, and a duel is asked from the command window.
// The client's log stays in the build folder as sample-play-<test>.log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <deque>
#include <regex>
#include <sstream>
#include <string>

#include "support/sandbox/slack.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/output.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();
using sample::logged;

// The client's requests with head code `head` (C1 frames), bytes from 3 on.
std::vector<testserver::Bytes> sent(const testserver::Server& server, std::uint8_t head) {
    std::vector<testserver::Bytes> out;
    for (const testserver::Bytes& f : server.received())
        if (f.size() >= 3 && f[2] == head) out.emplace_back(f.begin() + 3, f.end());
    return out;
}

std::string text_at(const testserver::Bytes& b, std::size_t at, std::size_t width) {
    std::string s;
    for (std::size_t i = at; i < b.size() && i < at + width && b[i] != 0; ++i) s.push_back(char(b[i]));
    return s;
}

TEST(SamplePlay, ABoxTakesAClickAWhisperGoesToItsPartnerAndTheCommandWindowAsksADuel) {
    support::TempDir dir("vorn-play");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 2s;
    world.walk_every = 0ms;  // the Bull Fighter's walk would take him in front of Veyla now and then
    world.script.push_back({1s, testserver::level_up_frame(testserver::DUEL_LEVEL)});
    auto server = sample::small_server(accounts, world);
    ASSERT_TRUE(server);
    // Times are the client's (40 ms a frame), which the world's timeline keeps to: the
    // invitation is up when the click comes. The hero first walks to where Veyla stands clear
    // of the command window on the screen.
    const std::string input =
        "10 click 262,182; "
        // The line, the name box by a click, the partner, Tab to the message, Enter.
        "14 key Enter; 14.4 click 30,420; 14.8 char R; 15 char o; 15.2 char s; 15.4 char k; "
        "15.6 key Tab; 15.8 char h; 16 char i; 16.4 key Enter; "
        // The command window: D, its Duel row, then a right click on Veyla.
        "18 key d; 19 click 545,287; 20 over Veyla; 20.2 rclick";
    const auto joined = [&] {
        return std::ranges::any_of(sent(*server, 0x41), [](const testserver::Bytes& b) { return b.size() >= 1 && b[0] == 1; });
    };
    const auto whispered = [&] {
        return std::ranges::any_of(sent(*server, 0x02), [](const testserver::Bytes& b) {
            return text_at(b, 0, 10) == "Rosk" && text_at(b, 10, 60) == "hi";
        });
    };
    const auto asked = [&] {
        return std::ranges::any_of(server->received(), [](const testserver::Bytes& f) {
            return f.size() >= 16 && f[0] == 0xC3 && f[2] == 0xAA && f[3] == 0x01 &&
                   text_at(f, 6, 10) == testserver::DUELLIST_NAME;
        });
    };
    const fs::path log = BUILD / ("sample-play-" + sample::test_name() + ".log");
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_CHAR", "Ayla"},
                                                                  {"VORN_BOT", "goto"},
                                                                  {"VORN_GOTO", "134,128"},
                                                                  {"VORN_INPUT", input},
                                                                  {"VORN_SHOT", (BUILD / "sample-play.png").string()},
                                                                  {"VORN_SHOT_AT", "23"}}),
                                              log, [&](const std::string&) { return joined() && whispered() && asked(); });
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(joined()) << "the click on OK answers the invitation yes\n" << r.output;
    EXPECT_TRUE(whispered()) << "a whisper to Rosk saying hi\n" << r.output;
    EXPECT_TRUE(logged(r.output, "chat: caret put at 0 in the ID box by a click")) << r.output;
    EXPECT_TRUE(logged(r.output, "cmdwin: Duel armed")) << r.output;
    EXPECT_TRUE(asked()) << "the duel request for Veyla\n" << r.output;
}

}  // namespace

namespace {

std::size_t count_lines(const std::string& out, const std::string& pattern) {
    std::istringstream in(out);
    const std::regex re(pattern);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) n += std::regex_search(line, re);
    return n;
}

// The hero who fights by himself on the whole sample world kills what he may hurt: the ball,
// which a swing only kicks, is never his prey, and a target given up on stays given up on.
TEST(SamplePlay, TheFightBotKillsOnTheWholeWorldAndLeavesTheBallAlone) {
    // Forty seconds of the game on the whole world: a sanitized client takes longer than the limit.
    if (support::SLACK > 1) GTEST_SKIP() << "the whole world for forty seconds";
    support::TempDir dir("vorn-play");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    auto server = sample::small_server(accounts, testserver::sample_options(false, false));
    ASSERT_TRUE(server);
    const fs::path log = BUILD / "sample-play-fight.log";
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_CHAR", "Ayla"},
                                                                  {"VORN_BOT", "fight"},
                                                                  {"VORN_SHOT", (BUILD / "sample-play-fight.png").string()},
                                                                  {"VORN_SHOT_AT", "40"}}),
                                              log);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_GE(count_lines(r.output, R"(actors: \d+ dies)"), 2u) << r.output;
    const std::string ball = std::to_string(testserver::WORLD_BALL.id);
    EXPECT_EQ(count_lines(r.output, "combat: " + ball + " \\("), 0u) << "no swing at the ball is given up on\n" << r.output;
    std::istringstream in(r.output);
    std::map<std::string, int> barred;
    const std::regex re(R"(combat: (\d+) \(.*barred for)");
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_search(line, m, re)) ++barred[m[1].str()];
    for (const auto& [id, n] : barred) EXPECT_EQ(n, 1) << "target " << id << " barred again";
}

}  // namespace

namespace {

// The bot in cast mode casts the hero's skill at its prey: skill requests reach the server.
TEST(SamplePlay, TheCastBotCastsItsSkillAtAMonster) {
    support::TempDir dir("vorn-play");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    auto server = sample::small_server(accounts, testserver::sample_options(true, false));
    ASSERT_TRUE(server);
    const auto cast = [&] {
        return std::ranges::any_of(server->received(), [](const testserver::Bytes& f) {
            return f.size() >= 7 && f[0] == 0xC3 && (f[2] == 0x19 || f[2] == 0x1E);
        });
    };
    const fs::path log = BUILD / "sample-play-cast.log";
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_CHAR", "Ayla"},
                                                                  {"VORN_BOT", "cast"},
                                                                  {"VORN_SHOT", (BUILD / "sample-play-cast.png").string()},
                                                                  {"VORN_SHOT_AT", "20"}}),
                                              log, [&](const std::string&) { return cast(); });
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(cast()) << "skill requests from the cast bot\n" << r.output;
}

}  // namespace

namespace {

// At four frames a second, presses on the walking Bull Fighter take it every time: the pick is
// where it was drawn, not where this frame's walk has already carried it.
TEST(SamplePlay, AtALowFrameRateAPressOnAWalkingMonsterTakesIt) {
    support::TempDir dir("vorn-play");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    testserver::WorldOptions world = testserver::sample_options(true, false);
    // A Bull felled by the presses stays down through them, as when the world kept the wall
    // clock, which the client outran at 250 ms a frame. Back after 8 s of the client's clock, a
    // press on him as he walked again took the ground: a case of its own, not this test's.
    world.back_after = 30s;
    auto server = sample::small_server(accounts, world);
    ASSERT_TRUE(server);
    // Client seconds at 250 ms a frame: the world is in view well before the first step.
    std::string input;
    for (int i = 0; i < 24; ++i) {
        const std::string at = std::to_string(40 + i);
        input += at + " over Bull Fighter; " + at + " click; ";
    }
    const fs::path log = BUILD / "sample-play-pick.log";
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_CHAR", "Ayla"},
                                                                  {"VORN_TIME_STEP", "250"},
                                                                  {"VORN_INPUT", input},
                                                                  {"VORN_SHOT", (BUILD / "sample-play-pick.png").string()},
                                                                  {"VORN_SHOT_AT", "64"}}),
                                              log);
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string bull = std::to_string(testserver::WORLD_DWELLERS[0].id);
    // Each press with the pointer put on the Bull Fighter takes it (at once, or queued behind
    // a swing), never the ground beyond it. A step on which the hero's own figure covered him
    // everywhere puts the pointer on the hero, and its press is no press on the Bull.
    const std::regex placed("input: over Bull Fighter \\(" + bull + "\\) at");
    const std::regex covered("input: over Bull Fighter: figures nearer the camera cover all of it");
    const std::regex pressed("player: click (at screen|queued)");
    const std::regex took("actor Some\\(" + bull + "\\)|queued Attack\\(" + bull + "\\)");
    std::istringstream in(r.output);
    std::size_t presses = 0;
    bool on_it = false, hidden = false;
    std::deque<std::string> recent;  // what led to a press that missed
    for (std::string line; std::getline(in, line);) {
        recent.push_back(line);
        if (recent.size() > 16) recent.pop_front();
        if (std::regex_search(line, covered)) hidden = true;
        else if (std::regex_search(line, placed)) on_it = !hidden, hidden = false;
        else if (on_it && std::regex_search(line, pressed)) {
            ++presses;
            std::string before;
            for (const std::string& l : recent) before += l + "\n";
            EXPECT_TRUE(std::regex_search(line, took)) << before;
            on_it = false;
        }
    }
    EXPECT_GE(presses, 3u) << r.output;
}

// Rosk's party invitation box holds the world's clicks while it is up: quick clicks and slow
// ones on the ground reach nothing in the world (a key still works: a request holds no keys),
// and once a click on its OK answers it a click on the ground is the world's again.
TEST(SamplePlay, ARequestBoxHoldsTheGroundsClicksUntilItIsAnswered) {
    support::TempDir dir("vorn-play");
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 2s;
    world.walk_every = 0ms;
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string input =
        "8 qclick 120,300; 8.2 qclick 130,310; 8.4 qclick 120,300; 8.6 click 140,320; 8.8 key v; 9 qclick 120,300; "
        "10 click 262,182; 11 click 120,300";
    const fs::path log = BUILD / ("sample-play-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_CHAR", "Ayla"},
                                                                  {"VORN_INPUT", input},
                                                                  {"VORN_SHOT", (BUILD / "sample-play-box.png").string()},
                                                                  {"VORN_SHOT_AT", "12"}}),
                                              log);
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t up = r.output.find("ui: message box up: \"Rosk");
    const std::size_t answered = r.output.find("party: accept", up);
    ASSERT_NE(up, std::string::npos) << r.output;
    ASSERT_NE(answered, std::string::npos) << "the click on OK answers the invitation\n" << r.output;
    const std::string during = r.output.substr(up, answered - up), after = r.output.substr(answered);
    EXPECT_GE(count_lines(during, "player: click blocked by UI"), 5u) << during;
    EXPECT_EQ(count_lines(during, "player: click at screen|player: walk to"), 0u) << "no click reaches the world\n" << during;
    EXPECT_GE(count_lines(during, "audio: windows .*inventory"), 1u) << "V opened the bag meanwhile\n" << during;
    EXPECT_GE(count_lines(after, "player: click at screen"), 1u) << "the world takes clicks again\n" << after;
}

}  // namespace
