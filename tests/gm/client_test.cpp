// End to end: the built client on the sample folder against the test server's small world,
// whose hero is a game master. He types /gm, the console opens on its Players tab and asks
// /who; he picks Rosk in the list, chooses Devias in the map picker and moves him there, asks
// again and sees him on Devias; on the Item maker tab he picks the first kind, raises its
// level and creates it. A hero without the mark is refused.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = testserver::Bytes;
namespace lg = logged::gm;

const fs::path BUILD = support::binary_dir();

// Chat lines (C1 .. 00) the client sent, as text.
std::vector<std::string> said(const testserver::Server& server) {
    std::vector<std::string> out;
    for (const Bytes& f : server.received())
        if (f.size() > 13 && f[0] == 0xC1 && f[2] == 0x00) {
            std::string t(f.begin() + 13, f.end());
            out.push_back(t.substr(0, t.find('\0')));
        }
    return out;
}

// The hero is in the world by 8 s; VORN_TYPE starts at 2 s, a character each 0.15 s: Enter
// opens the chat line at 9.5 s and /gm goes at 10.1 s.
const std::string TYPED = std::string(50, '~') + "|/gm|";

TEST(GmClient, AGameMasterListsThePlayersMovesOneAndMakesAnItem) {
    support::TempDir dir{"vorn-gm"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.gm = testserver::GmOptions{.everyone = true};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // Rosk's row; the map picker and its Devias row; Move to; Refresh; the Item maker tab,
    // its first kind, the level's "+" twice and Create.
    const std::string input =
        "12 click 100,125; 13 click 110,364; 14 click 130,153; 15 click 50,364; 17 click 210,75; "
        "19 click 260,56; 20 click 100,115; 21 click 356,95; 21.5 click 356,95; 22 click 270,349";
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_INPUT", input},
                                                                  {"VORN_TYPE", TYPED},
                                                                  {"VORN_SHOT", (BUILD / "gm-console.png").string()},
                                                                  {"VORN_SHOT_AT", "11.5"},
                                                                  {"VORN_SHOTS", "5"},
                                                                  {"VORN_SHOT_GAP", "3"}}),
                                              BUILD / "gm-client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    // The body shows none of the world behind it: the list's empty rows on the first picture
    // (Players tab) are black; at the body's alpha in linear light the world came through.
    const std::size_t lit = sample::pixels(BUILD / "gm-console-1.png", 60, 290, 940, 460,
                                           [](int r, int g, int b) { return std::max({r, g, b}) > 24; });
    EXPECT_LT(lit, 880u * 170u / 100) << "the world shows through the console's body";
    EXPECT_TRUE(support::logged_in(r.output, lg::OPEN, "Players")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::ASK_WHO)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::WHO, 5, 1, 1, 3, 1)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::PICKED, "\"Rosk\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::CHOSEN, "\"map\"", 2)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::SENT, "Move", "\"/move Rosk 2\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::ANSWER, "\"Rosk moved to map 2 at 130,120\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::WHO_ROW, "\"Rosk\"", "\"rosk01\"", 72, support::any_text, 2, 130, 120, "Real"))
        << "the list asked again shows him on Devias\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::TAB, "Item maker")) << r.output;
    // The maker's excellent boxes are labelled with the kind's tooltip lines, from the text table.
    EXPECT_TRUE(support::logged_in(r.output, lg::ITEM, 0, 0, "Kris",
                                   "Takes { exc: [(0, \"Mana +mana/8 for each monster killed\"), "
                                   "(1, \"Life +life/8 for each monster killed\"), (2, \"Attack speed +7\"), "
                                   "(3, \"Damage +2%\"), (4, \"Damage +level/20\"), (5, \"Excellent damage rate +10%\")]"))
        << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::SENT, "Create", "\"/item 0 0 2 0 0 0 0 0 1\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::ANSWER, "\"Item 0/0 dropped at your feet\"")) << r.output;
    const std::vector<std::string> lines = said(*server);
    EXPECT_EQ(std::ranges::count(lines, "/gm"), 0) << "/gm never reaches the server";
    EXPECT_GE(std::ranges::count(lines, "/who"), 2);
    EXPECT_EQ(std::ranges::count(lines, "/move Rosk 2"), 1);
    EXPECT_EQ(std::ranges::count(lines, "/item 0 0 2 0 0 0 0 0 1"), 1);
}

// VORN_GM drives the Commands tab: Travel's Move player for Rosk to Noria, then closes the
// console; the command window (D) opens it again from its Tools page's console button; then the
// world map (Tab) shows the players of the hero's map that the server names.
TEST(GmClient, ScriptedStepsRunACommandAndTheWorldMapAsksForThePlayers) {
    support::TempDir dir{"vorn-gm-steps"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.gm = testserver::GmOptions{.accounts = {"hero"}};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string steps =
        "9 open:commands; 9 group:trav; 9 cmd:Move player; 10 set:char=Rosk; 10 choose:map=3; 10 set:nofield=1; "
        "11 run; 11 tab:nowhere; 14 close";
    const support::Ran r =
        sample::run_client(sample::client_env(dir.path(), *server,
                                              {{"VORN_GM", steps},
                                               {"VORN_INPUT", "15 key d; 16 click 600,44; 17 click 545,227; 19 key Tab"},
                                               {"VORN_SHOT", (BUILD / "gm-steps.png").string()},
                                               {"VORN_SHOT_AT", "12"},
                                               {"VORN_SHOTS", "4"},
                                               {"VORN_SHOT_GAP", "3"}}),
                           BUILD / "gm-steps.log");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::DEV_STEP, "\"9 open:commands\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::OPEN, "Players")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::TAB, "Commands")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::COMMAND, "Move player", "/move {char} {map} {x?} {y?}")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::NO_FIELD, "\"nofield\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::SENT, "Move player", "\"/move Rosk 3\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::NOT_UNDERSTOOD, "\"11 tab:nowhere\"")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::CLOSED)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::OPEN, "Commands")) << "the command window's button\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::gm_map::ASKING, 1.5)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::gm_map::PLAYERS, 0, 1, 0,
                                   fmt::format("\"Veyla\" {},{}", testserver::DUELLIST_X, testserver::DUELLIST_Y)))
        << "Rosk went to Noria\n" << r.output;
    EXPECT_GE(std::ranges::count(said(*server), "/move Rosk 3"), 1);
}

// "/skin 249" draws the game master as the Berdysh Guard on this client; "/skin 0" gives him his
// own figure back.
TEST(GmClient, SkinDrawsTheHeroAsTheMonsterAndZeroBringsHimBack) {
    support::TempDir dir{"vorn-gm-skin"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.gm = testserver::GmOptions{.everyone = true};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string typed = std::string(50, '~') + "|/skin 249|" + std::string(40, '~') + "|/skin 0|";
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_TYPE", typed},
                                                                  {"VORN_SHOT", (BUILD / "gm-skin.png").string()},
                                                                  {"VORN_SHOT_AT", "9"},
                                                                  {"VORN_SHOTS", "3"},
                                                                  {"VORN_SHOT_GAP", "4"}}),
                                              BUILD / "gm-skin.log");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::SKIN, "Some(249)")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::TRANSFORMED, 249, "Berdysh Guard", "Player/player.bmd"))
        << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::SKIN, "None")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::OWN_FIGURE, support::any_text)) << r.output;
    EXPECT_EQ(std::ranges::count(said(*server), "/skin 249"), 1) << "the line still goes to the server";
}

TEST(GmClient, AHeroWithoutTheMarkIsRefused) {
    support::TempDir dir{"vorn-gm-refused"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 24h;
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const support::Ran r = sample::run_client(
        sample::client_env(dir.path(), *server,
                           {{"VORN_TYPE", TYPED}, {"VORN_SHOT", (BUILD / "gm-refused.png").string()}, {"VORN_SHOT_AT", "11.5"}}),
        BUILD / "gm-refused.log");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lg::REFUSED, 28, support::any_text)) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, lg::OPEN, support::any_text)) << r.output;
}

}  // namespace
