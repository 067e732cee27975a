// End to end: the built client on the sample folder against the test server's small world and
// its web front over HTTPS. The player points at the market clerk near the start and clicks;
// the Grand Market opens beside the bag with its frame over the generated background and its
// three tabs, and the front's personal stores and the hero's own store are read. The
// player's favourite kinds show with their pictures; pointing at the first opens its
// tooltip. Then the
// player clicks the ground beside it: the hero walks off, the talk ends and the market and
// the bag close. The pictures stay in the build folder as market-client-1.png (open) and
// market-client-2.png (walked away), the log as market-client.log.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <cmath>
#include <regex>

#include "support/http/test_http.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"
#include "support/server/world.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using sample::mean;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();


TEST(MarketClient, ClickingTheClerkOpensTheDrawnMarketWithTheFrontsStores) {
    support::TempDir dir{"vorn-market"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    // The market opens on the favourites: two of the kinds on sale.
    fs::create_directories(dir / "user" / "vorn-client");
    std::ofstream(dir / "user" / "vorn-client" / "market-favourites.txt") << "14-13\n0-5\n";
    testserver::WorldOptions world;
    world.appear_after = 500ms;
    world.walk_every = 600s;  // the dwellers stand still
    world.market = testserver::MarketOptions{};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    auto front = testhttp::Server::start(testserver::front_routes({}));
    ASSERT_TRUE(front) << front.error();

    const fs::path shot = BUILD / "market-client.png", open_shot = BUILD / "market-client-1.png",
                   gone_shot = BUILD / "market-client-2.png";
    fs::remove(open_shot);
    fs::remove(gone_shot);
    const auto env = sample::client_env(dir.path(), *server,
                                        {{"VORN_INPUT", "4 over Market Clerk; 4.5 click; 10 move 300,111; 13 click 40,340"},
                                         {"VORN_SHOT", shot.string()},
                                         {"VORN_SHOT_AT", "12"},
                                         {"VORN_SHOTS", "2"},
                                         {"VORN_SHOT_GAP", "4"},
                                         {"VORN_FRONT_HTTPS", (*front)->https_base()},
                                         {"VORN_FRONT_CA", (*front)->ca_file().string()}});
    const support::Ran r = sample::run_client(env, BUILD / "market-client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* line : {"market: the Grand Market opens", "market: 4 stall listings of 50x read",
                             "market: my stall: 2 items in the bag priced in Kessa Gold, 1 priced otherwise",
                             "tooltip: Jewel of Bless", "market: the talk ended, the window and the bag close",
                             "market: closed"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    std::vector<std::string> asked;
    for (const testhttp::Request& q : (*front)->requests()) asked.push_back(q.path);
    EXPECT_NE(std::ranges::find(asked, "/stall/50x/Ayla"), asked.end()) << testing::PrintToString(asked);

    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
        return vorn::decode_picture(png);
    };
    const auto pic = read(open_shot);
    ASSERT_TRUE(pic) << open_shot;
    ASSERT_EQ(pic->width * 3, pic->height * 4);
    // Inside the frame, between the tabs and the footer, the dark brown-grey background.
    const auto back = mean(*pic, 120, 120, 400, 300);
    EXPECT_GT(back[0], 30) << back[0];
    EXPECT_LT(back[0], 120) << back[0];
    EXPECT_GE(back[0] + 1, back[1]) << "red over green over blue";
    EXPECT_GE(back[1] + 1, back[2]);
    // The three tab buttons are lighter than the background around them.
    for (int x : {160, 260, 360}) EXPECT_GT(mean(*pic, x - 20, 40, x + 20, 58)[0], back[0] + 40) << "tab at " << x;
    // Beside the window, the world.
    EXPECT_GT(std::abs(mean(*pic, 10, 300, 60, 380)[1] - back[1]), 10);

    // Walked away: the world shows where the window's background was.
    const auto gone = read(gone_shot);
    ASSERT_TRUE(gone) << gone_shot;
    const auto world_there = mean(*gone, 120, 120, 400, 300);
    double apart = 0;
    for (int c = 0; c < 3; ++c) apart += std::abs(world_there[c] - back[c]);
    EXPECT_GT(apart, 60) << world_there[0] << " " << world_there[1] << " " << world_there[2];
}

}  // namespace
