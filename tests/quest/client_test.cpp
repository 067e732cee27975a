// End to end: the built client on the sample folder against the test server's small world with
// Sevina's quest. The player clicks Sevina, takes the quest with key 1 and closes the talk; T
// opens the quest window, whose Story tab shows the quest, and T closes it again. He fights the
// two Hounds the quest asks for (the kill count comes from the server), talks to Sevina once
// more, reports the quest and gets its reward; T then shows the next quest. On the whole sample
// world, as a player walks it, a Hound of the hunting ground beside the town counts as well.
// The pictures are kept as quest-client-*.png in the build folder. Each run ends as soon as its
// log shows its last step.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/quest_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = testserver::Bytes;
namespace lq = logged::quest;

const fs::path BUILD = support::binary_dir();

std::size_t count(const testserver::Server& server, const Bytes& frame) {
    return std::size_t(std::ranges::count(server.received(), frame));
}

// Ayla's run on the sample folder in `dir` against `server`, driven by `input`, with `shots`
// pictures (<name>-<n>.png from 7 s on, 8 s apart; 8 s after the last the run ends at the latest);
// it ends as soon as `reached` holds for its log (and the pictures are written).
support::Ran play(const support::TempDir& dir, const testserver::Server& server, const std::string& name,
                  const std::string& input, int shots, const std::function<bool(const std::string&)>& reached,
                  std::map<std::string, std::string> more = {}) {
    // 25 frames of 40 ms a second at most: what takes real time (loading, the server's answers)
    // keeps pace with the client's clock, which the world's timed events follow.
    std::map<std::string, std::string> env{{"VORN_LOG", "debug"},  // the reward's line is debug
                                           {"VORN_FPS_CAP", "25"},
                                           {"VORN_INPUT", input},
                                           {"VORN_SHOT", (BUILD / (name + ".png")).string()},
                                           {"VORN_SHOT_AT", "7"},
                                           {"VORN_SHOTS", std::to_string(shots)},
                                           {"VORN_SHOT_GAP", "8"}};
    for (auto& [k, v] : more) env[k] = std::move(v);
    const auto done = [&](const std::string& log) {
        std::size_t pictures = 0;
        for (std::size_t at = log.find("dev: screenshot written"); at != std::string::npos; at = log.find("dev: screenshot written", at + 1))
            ++pictures;
        return pictures >= std::size_t(shots) && reached(log);
    };
    return sample::run_client(sample::client_env(dir.path(), server, std::move(env)), BUILD / (name + ".log"), done);
}

TEST(QuestClient, TheHeroTakesSevinasQuestSeesItInTheWindowDrivesOffTheHoundsAndIsRewarded) {
    support::TempDir dir{"vorn-quest"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.quests = true;
    world.walk_every = 600s;  // the Hounds stand where they came
    world.corpse_for = 1500ms;
    world.back_after = 3000ms;
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // Sevina's offer: 1 takes the quest, 1 again on the busy page closes the talk. T opens the
    // window and its Story tab (the side column's second tab), T closes it. Two Hounds, one
    // after the other; Sevina again: 1 reports (her ready page), 1 says farewell; T.
    const std::string input =
        "4 over Sevina the Priestess; 4.5 click; 8.5 key 1; 10.5 key 1; 12 key t; 13 click 531,38; 14.5 key t; "
        "15.5 over Hound; 16 click; 24 over Hound; 24.5 click; 32 over Sevina the Priestess; 32.5 click; "
        "37 key 1; 39 key 1; 41 key t";
    const support::Ran r = play(dir, *server, "quest-client", input, 5,
                                [](const std::string& log) { return support::logged_in(log, lq::SHOWS, 1, 6, 930); });
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::TALK, 0, testserver::WORLD_SEVINA.number, "undefined")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::START_PAGE, 0, 1)) << "the offer\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::SET_ANSWER, 0, 0)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::TAB, 1)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::SHOWS, 0, 2, 931)) << "the running quest's busy page\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::CLOSED)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::KILLS, "[(1, 2)]", 0)) << "both Hounds counted\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::START_PAGE, 0, 3)) << "the ready page\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::REWARD, 200, testserver::WORLD_QUEST_POINTS, "us")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::SHOWS, 1, 6, 930)) << "the next quest's offer\n" << r.output;
    const Bytes set{0xC1, 0x05, 0xA2, 0x00, 0x01};
    EXPECT_EQ(count(*server, set), 2u) << "taken, then reported";
    EXPECT_GE(count(*server, {0xC1, 0x03, 0x31}), 1u) << "the window's close";
}

// On the whole sample world as a player walks it (its message boxes aside), the hero standing
// beside Sevina takes her quest, sees it on the quest window's Story tab, and kills a Hound of
// the hunting ground north-east of him, six tiles beside the town's own: it counts.
TEST(QuestClient, OnTheSampleWorldAHoundOfTheHuntingGroundCounts) {
    support::TempDir dir{"vorn-quest-path"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world = testserver::sample_options(false, false);
    world.invite_after = world.friend_request_after = world.trade_after = 0ms;
    world.invite_on_duel_end = false;
    world.walk_every = 600s;  // the town's Hound stays by the well
    world.enter = {testserver::WORLD_MAP, 126, 125};  // beside Sevina; the ground's Hound at (126, 131)
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // The talk: 1 takes the quest, 1 closes; T, the Story tab, T; then a click on the middle of
    // the ground's Hound as the camera shows it from (126, 125).
    const std::string input = "3 over Sevina the Priestess; 3.5 click; 6.5 key 1; 8.5 key 1; 10 key t; 11 click 531,38; "
                              "12.5 key t; 13.5 click 505,101";
    const auto counted = [](const std::string& log) { return support::logged_in(log, lq::KILLS, "[(1, 1)]", 0); };
    const support::Ran r = play(dir, *server, "quest-client-path", input, 3, counted);
    EXPECT_TRUE(support::logged_in(r.output, lq::SET_ANSWER, 0, 0)) << "the quest taken\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::SHOWS, 0, 2, 931)) << "the window shows it\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lq::TAB, 1)) << r.output;
    EXPECT_TRUE(counted(r.output)) << "the ground's Hound counted\n" << r.output;
}

}  // namespace
