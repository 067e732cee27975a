// End to end: the built client on the sample folder against the test server's castle while
// it plays a siege. Tab opens the siege frame with the castle map, the fighters, the battle's
// time and the standing order; the player, master of the attacking guild, picks group 1 and
// the attack order and clicks the map: the guild order goes over the line and comes back as
// the group's standing order. The picture stays in the build folder as siege-war-client.png,
// the log as siege-war-client.log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/castle_world.hpp"
#include "support/server/world.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

// The mean colour of a box given on the 640 x 480 virtual screen.
std::array<double, 3> mean(const vorn::Texture& t, int x0, int y0, int x1, int y1) {
    const double s = t.width / 640.0;
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = int(y0 * s); y < int(y1 * s); ++y)
        for (int x = int(x0 * s); x < int(x1 * s); ++x, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += t.rgba[(std::size_t(y) * t.width + std::size_t(x)) * 4 + c];
    for (double& v : sum) v /= n;
    return sum;
}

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
    const support::Ran r = support::run_logged({(BUILD / "vorn-client").string()}, env, BUILD / "siege-war-client.log", 120s);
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
