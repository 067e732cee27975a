// End to end: the built client on the sample folder against the test server's small world and
// its web front, driven as a player would. The player talks to the market clerk, opens the
// Sell tab, picks the Large Healing Potions up from the bag and drops them on the sell slot:
// the price check fills the price field with the lowest price on sale; List it and a yes to
// the question put them on sale, and the status line says so. Then on the Buy tab the player
// opens the Jewels of Bless (their three pages come one after another), types a quantity of 2
// with Enter and says yes: two are bought and the Kessa Gold goes down. On My Listings,
// Collect all brings them and the zen of an old sale in. The pictures stay in the build
// folder as market-flow-1.png (the price filled), market-flow-2.png (listed),
// market-flow-3.png and -4.png (buying, bought) and market-flow-5.png (collected), the log as
// market-flow.log.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "support/http/test_http.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"
#include "support/server/world.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

// VORN_TYPE types from 2 s on, a character every 0.15 s; "~" types nothing.
std::string typed_at(double seconds, std::string_view text) {
    return std::string(std::size_t((seconds - 2.0) / 0.15), '~') + std::string(text);
}

TEST(MarketFlow, APlayerListsABagItemAtTheCheckedPriceAndBuysTwoJewels) {
    support::TempDir dir{"vorn-market-flow"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 500ms;
    world.walk_every = 600s;
    world.market = testserver::MarketOptions{};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    auto front = testhttp::Server::start(testserver::front_routes({}));
    ASSERT_TRUE(front) << front.error();

    const fs::path shot = BUILD / "market-flow.png";
    for (int i = 1; i <= 4; ++i) fs::remove(BUILD / fmt::format("market-flow-{}.png", i));
    // The clerk; the Sell tab; the potions picked up from the bag's first cell and dropped on the
    // sell slot; List it; Enter says yes. The Buy tab; All; the Jewels of Bless (the most
    // listed kind); the quantity field, where "2" and Enter are typed; Enter says yes. My
    // Listings; Collect all.
    const std::string input =
        "4 over Market Clerk; 4.5 click; 6 click 260,45; 7 click 476,210; 8 click 160,110; 10 click 130,365; 11 key Enter; "
        "13.5 click 160,45; 14 click 110,110; 14.5 click 300,111; 15.5 click 329,156; 18 key Enter; 20.5 click 360,45; "
        "21.5 click 140,365";
    const auto env = sample::client_env(dir.path(), *server,
                                        {{"VORN_INPUT", input},
                                         {"VORN_SHOT", shot.string()},
                                         {"VORN_TYPE", typed_at(16.5, "2|")},
                                         {"VORN_SHOT_AT", "9.5"},
                                         {"VORN_SHOTS", "5"},
                                         {"VORN_SHOT_GAP", "3.5"},
                                         {"VORN_FRONT_HTTPS", (*front)->https_base()},
                                         {"VORN_FRONT_CA", (*front)->ca_file().string()}});
    const support::Ran r = sample::run_client(env, BUILD / "market-flow.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* line : {"market: bag slot 12 dropped on the sell slot", "market: price check of 14/3+0",
                             "market: price set to the lowest on sale, 5",
                             "market: asks to list 1 x Large Healing Potion for 5 Kessa Gold each, 7 days",
                             "market: list slots [12] for 5 Kessa Gold each, 7 days", "market: result of 7C 01: done",
                             "market: kind 14/13 level 255 page 2: 50 of 450",
                             "market: asks to buy 2 Jewel of Bless for 60 Kessa Gold",
                             "market: buying 2 of 14/13 Jewel of Bless (#1000 30, #1001 30)", "market: result of 7C 02: done",
                             "market: collect all, 3 requests", "market: result of 7C 05: done"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_EQ(r.output.find("market: result of 7C 02: refused"), std::string::npos) << r.output;

    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
        return vorn::decode_picture(png);
    };
    // The status line under the list: the server's result in green, after the listing and the purchase.
    const auto green_in_status = [](const vorn::Texture& t) {
        const double s = t.width / 640.0;
        int n = 0;
        for (int y = int(326 * s); y < int(338 * s); ++y)
            for (int x = int(150 * s); x < int(420 * s); ++x) {
                const std::uint8_t* p = &t.rgba[(std::size_t(y) * t.width + std::size_t(x)) * 4];
                if (p[1] > 180 && p[0] + 30 < p[1] && p[2] + 50 < p[1]) ++n;
            }
        return n;
    };
    const auto priced = read(BUILD / "market-flow-1.png"), listed = read(BUILD / "market-flow-2.png"),
               bought = read(BUILD / "market-flow-4.png"),
               collected = read(BUILD / "market-flow-5.png");
    ASSERT_TRUE(priced && listed && bought && collected);
    EXPECT_EQ(green_in_status(*priced), 0);
    EXPECT_GT(green_in_status(*listed), 20) << "\"Listed 1 Large Healing Potion.\"";
    EXPECT_GT(green_in_status(*bought), 20) << "\"Bought 2 Jewel of Bless.\"";
    EXPECT_GT(green_in_status(*collected), 20) << "\"Collected 3 of yours.\"";
}

}  // namespace
