// End to end: the built client on the sample folder against the test server's castle while
// it plays a siege. Tab opens the siege frame with the castle map, the fighters, the battle's
// time and the standing order; the player, master of the attacking guild, picks group 1 and
// the attack order and clicks the map: the guild order goes over the line and comes back as
// the group's standing order. The picture stays in the build folder as siege-war-client.png,
// the log as siege-war-client.log.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/castle_world.hpp"
#include "support/server/world.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using sample::mean;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();


TEST(SiegeWarClient, TheFrameShowsTheCastleAndAClickOrdersATile) {
    support::TempDir dir{"vorn-siege-war"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 500ms;
    world.walk_every = 600s;
    world.castle = true;
    world.castle_battle_after = 1s;
    world.enter = testserver::Spot{testserver::CASTLE_MAP, testserver::CASTLE_X, testserver::CASTLE_Y};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);

    const fs::path framed = BUILD / "siege-war-client.png";
    fs::remove(framed);
    // Group 1's button at (460, 239), the attack order beside it at (430, 239); the map's
    // middle (575, 326) is the hero's tile (100, 100) in close-up.
    const auto env = sample::client_env(dir.path(), *server,
                                        {{"VORN_INPUT", "5 key Tab; 6 click 473,250; 7 click 445,250; 8 click 575,326"},
                                         {"VORN_SHOT", framed.string()},
                                         {"VORN_SHOT_AT", "9.5"}});
    const support::Ran r = sample::run_client(env, BUILD / "siege-war-client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* line : {"siege_war: Battle(true)", "siege_war: Side(1)", "siege_war: Left(1, 30)",
                             "siege_war: the siege frame takes TAB", "siege_war: the siege frame opens", "siege_war: Group(0)",
                             "siege_war: Order(0)", "siege_war: guild order ([C1, 08, B2, 1D, 00, 64, 64, 00])",
                             "siege_war: Command(0, 100, 100, 0)"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;

    std::ifstream in(framed, std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    const auto pic = vorn::decode_picture(png);
    ASSERT_TRUE(pic) << framed;
    // The map's grass inside the frame, greener than red or blue; the castle's grey walls show
    // too, a little east and south of the hero (tiles 96 to 160 round the middle).
    const auto grass = mean(*pic, 515, 266, 535, 286);
    EXPECT_GT(grass[1], grass[0] + 20) << grass[0] << " " << grass[1] << " " << grass[2];
    EXPECT_GT(grass[1], grass[2] + 20);
}

}  // namespace

namespace {

// The player talks to the gatekeeper (the Vido ve Zuzeze's fee one step up and set), the gate's
// lever (the open gate shuts) and the catapult (area 2, fire) while the battle runs; the gate,
// the hero's side mark and the life stone's bar follow the battle. Pictures:
// siege-war-windows-1.png (the battle's start: side mark, stone bar, progress box), -2 (the
// Vido ve Zuzeze), -3 (the lever with the gate open), -4 (the catapult, area 2 chosen).
TEST(SiegeWarClient, ThePlayerWorksTheGateTheCatapultAndTheHuntingGround) {
    support::TempDir dir{"vorn-siege-war-windows"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 500ms;
    world.walk_every = 600s;
    world.castle = true;
    world.castle_battle_after = 1s;
    world.enter = testserver::Spot{testserver::CASTLE_MAP, testserver::CASTLE_X, testserver::CASTLE_Y};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const fs::path shot = BUILD / "siege-war-windows.png";
    for (int i = 1; i <= 4; ++i) fs::remove(BUILD / fmt::format("siege-war-windows-{}.png", i));
    // The side window's left edge is x 450: the fee's up arrow at (568, 180), Set at (518, 220),
    // the close button at (463, 392); the lever's button at (491, 320); the catapult's area 2
    // at (524, 135) and Fire at (491, 250).
    const auto env = sample::client_env(
        dir.path(), *server,
        {{"VORN_INPUT", "4.3 over Guard; 4.8 click; 6.5 click 575,186; 7.2 click 544,231; 8.3 click 481,406; "
                        "9 over Castle Gate Switch; 9.5 click; 12.3 click 545,334; 13 over Slingshot Attack; 13.5 click; "
                        "15 click 547,153; 16.3 click 545,264"},
         {"VORN_SHOT", shot.string()},
         {"VORN_SHOT_AT", "3.8"},
         {"VORN_SHOTS", "4"},
         {"VORN_SHOT_GAP", "4"}});
    const support::Ran r = sample::run_client(env, BUILD / "siege-war-windows.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* line : {
             "siege: Hunt { role: 3, open: false, price: 5000, max: 100000, unit: 1000 }",
             "siege: Fee(1)",
             "siege: Vido ve Zuzeze fee ([C1, 09, B2, 09, 03, 00])",
             "siege: TaxChange(1, 3, 6000)",
             "siege_war: gate 368 opens",
             "siege_war: side mark 7 over",
             "siege_war: Lever(1, 368)",
             "siege_war: Toggle",
             "siege_war: close the gate ([C1, 07, B2, 12, 00, 01, 70])",
             "siege_war: gate 368 closes",
             "siege_war: window closed, the talk ends",
             "siege_war: Machine(1, 1, 356)",
             "siege_war: Area(2)",
             "siege_war: fire the catapult ([C1, 07, B7, 01, 01, 64, 02])",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(fs::exists(BUILD / fmt::format("siege-war-windows-{}.png", i))) << i;
    // The lever's picture is the open gate: dark between its two wooden leaves.
    std::ifstream in(BUILD / "siege-war-windows-3.png", std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    const auto pic = vorn::decode_picture(png);
    ASSERT_TRUE(pic);
    const auto gap = mean(*pic, 520, 160, 570, 260), leaf = mean(*pic, 470, 160, 484, 260);
    EXPECT_GT(leaf[0], gap[0] + 40) << leaf[0] << " " << gap[0];
    EXPECT_GT(leaf[1], gap[1] + 20) << leaf[1] << " " << gap[1];
}

}  // namespace
