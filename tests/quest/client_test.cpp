// End to end: the built client on the sample folder against the test server's small world with
// Sevina's quest. The player clicks Sevina, takes the quest with key 1 and closes the talk; T
// opens the quest window, whose Story tab shows the quest, and T closes it again. He fights the
// two Hounds the quest asks for (the kill count comes from the server), talks to Sevina once
// more, reports the quest and gets its reward; T then shows the next quest. The pictures are
// kept as quest-client-*.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/quest_world.hpp"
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
        "4 over Sevina the Priestess; 4.5 click; 9 key 1; 11 key 1; 12.5 key t; 13.5 click 531,38; 16 key t; "
        "17 over Hound; 17.5 click; 26 over Hound; 26.5 click; 36 over Sevina the Priestess; 36.5 click; "
        "41 key 1; 43 key 1; 45 key t";
    const support::Ran r = sample::run_client(
        sample::client_env(dir.path(), *server,
                           // 25 frames of 40 ms a second at most: what takes
                           // real time (loading, the server's answers) keeps
                           // pace with the client's clock.
                           {{"VORN_LOG", "debug"},  // the reward's line is debug
                            {"VORN_FPS_CAP", "25"},
                            {"VORN_INPUT", input},
                            {"VORN_SHOT", (BUILD / "quest-client.png").string()},
                            {"VORN_SHOT_AT", "7"},
                            {"VORN_SHOTS", "5"},
                            {"VORN_SHOT_GAP", "8"}}),
        BUILD / "quest-client.log", [](const std::string& log) { return support::logged_in(log, lq::SHOWS, 1, 6, 930); });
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

}  // namespace
