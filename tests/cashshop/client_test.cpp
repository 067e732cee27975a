// End to end: the built client on the sample folder against the test server's small world and
// its web front. The hero presses the HUD's Shop button in town; the server opens the shop, the
// catalogue comes from the front and the balances and storage from the server; VORN_SHOP buys
// the potion pack with the sample's Kessa Gold and takes it from the storage into the bag,
// which the player then opens. Closed again, and walked out of town, the shop refuses to open.
// A second run does all of it by hand: the buy button of a product, the product box, the
// confirmation, the take button of the storage, its box and its use question; the line of the
// first-purchase offer shows until that purchase and is gone after it.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "logged.hpp"
#include "tests/party/logged.hpp"
#include "tests/web/logged.hpp"
#include "support/http/test_http.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"
#include "support/server/shop_world.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = testserver::Bytes;
namespace lc = logged::cashshop;

const fs::path BUILD = support::binary_dir();

// Each run's own sample folder, the web front with the catalogue and the small world with
// nobody about but the hero.
class ShopClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sample::write(dir / "sample"));
        front = testhttp::Server::start(testserver::front_routes({})).value();
        testserver::WorldOptions world;
        world.appear_after = 24h;
        server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
        ASSERT_TRUE(server);
    }
    // Screenshots `shot`-N.png, `count` of them from `at` seconds, `gap` apart.
    struct Shots {
        std::string shot, at, count, gap;
    };
    // A run whose bot walks the hero by the clerk (VORN_GOTO_AT in `more`) with the front and
    // the screenshots `s`; `more` adds the run's own switches. Its log is `log`.log.
    support::Ran run(const Shots& s, const std::string& log, std::map<std::string, std::string> more) {
        more.insert({{"VORN_BOT", "goto"},
                     {"VORN_FRONT", front->host_port()},
                     {"VORN_SHOT", (BUILD / (s.shot + ".png")).string()},
                     {"VORN_SHOT_AT", s.at},
                     {"VORN_SHOTS", s.count},
                     {"VORN_SHOT_GAP", s.gap}});
        return sample::run_client(sample::client_env(dir.path(), *server, more), BUILD / (log + ".log"));
    }
    support::TempDir dir{"vorn-cashshop"};
    std::unique_ptr<testhttp::Server> front;
    std::unique_ptr<testserver::Server> server;
};

std::size_t count(const testserver::Server& server, const Bytes& prefix) {
    std::size_t n = 0;
    for (const Bytes& f : server.received()) n += f.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), f.begin());
    return n;
}

TEST_F(ShopClient, TheHeroBuysInTownTakesTheGoodIntoTheBagAndIsRefusedOutOfTown) {
    // The bot walks the hero into the safe square by the clerk, later out of it again. The
    // Shop button of the main bar; I shows the bag (which closes the shop) and hides it; X
    // asks for the shop once more out of town.
    const std::string input = "8 click 504,449; 15 key i; 17 key i; 23 key x";
    const support::Ran r = run({"cashshop-bag", "16.5", "2", "8"}, "cashshop-client",
                               {{"VORN_INPUT", input}, {"VORN_SHOP", "buy:1101,take"}, {"VORN_GOTO_AT", "1 134,131; 18 131,122"}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::CATALOG, testserver::WORLD_PRODUCTS.size(), testserver::WORLD_DEAL)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::OPEN)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::POINTS, 1000, 25.5)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::DEV_BUYS, "\"Healing Potion Pack\"", "50 Kessa Gold")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BUY_RESULT, 0, "Your purchase waits in the storage.")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::POINTS, 955, 25.5))
        << "the price, a tenth off as the first purchase, left the wallet\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::STORED, testserver::WORLD_FIRST_SERIAL, support::any_text, 2101, 1101)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::TAKE_RESULT, 0, "The item is in your bag.")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::NO_SHOP_HERE, true, false, true)) << "the bag closed the shop\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::cashshop::REFUSED)) << "out of town\n" << r.output;
    EXPECT_EQ(count(*server, {0xC1, 0x05, 0xD2, 0x02, 0x00}), 2u) << "asked to open twice";
    EXPECT_EQ(count(*server, {0xC1, 0x17, 0xD2, 0x03, 101, 0, 0, 0}), 1u) << "one purchase of the pack";
    EXPECT_EQ(count(*server, {0xC1, 0x0F, 0xD2, 0x0B}), 1u) << "one take";
    EXPECT_GE(count(*server, {0xC1, 0x05, 0xD2, 0x02, 0x01}), 1u) << "closed";
}

TEST_F(ShopClient, ThePlayerBuysByClicksAndTakesTheGoodOutOfTheStorage) {
    // The Shop button; the potion pack's buy button (first slot), the box's Buy, the
    // confirmation's OK; Enter closes the result; Take, the entry box's OK, the use question's OK.
    const std::string input =
        "8 click 504,449; 12 click 188,139; 15 click 265,335; 16 click 286,278; 16.6 key Enter; "
        "18 click 598,409; 19 click 284,294; 19.6 click 284,278";
    const support::Ran r =
        run({"cashshop-window", "11", "4", "3"}, "cashshop-clicks", {{"VORN_INPUT", input}, {"VORN_GOTO_AT", "1 134,131"}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::OPEN)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BUY_BOX, "Healing Potion Pack")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BOX_OK, "package")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BOX_OK, "confirm")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BUY_RESULT, 0, "Your purchase waits in the storage.")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BOX_OK, "notice")) << "Enter closed the result\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BOX_OK, "info")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BOX_OK, "use")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::TAKE_RESULT, 0, "The item is in your bag.")) << r.output;
    EXPECT_EQ(count(*server, {0xC1, 0x17, 0xD2, 0x03, 101, 0, 0, 0}), 1u) << "one purchase of the pack";
    EXPECT_EQ(count(*server, {0xC1, 0x0F, 0xD2, 0x0B, 0x88, 0x13, 0, 0}), 1u) << "the first stored serial taken";
    // The offer's line in price gold under the grid (virtual 227-557 x 378-390 on a 1024 x 768
    // window): before the purchase, and no more after it.
    const auto offer = [](int n) {
        return sample::pixels(BUILD / fmt::format("cashshop-window-{}.png", n), 363, 603, 891, 626,
                              [](int r, int g, int b) { return r > 225 && g > 200 && b > 120 && b < 200; });
    };
    EXPECT_GT(offer(1), 40u) << "the first-purchase line before any purchase";
    EXPECT_EQ(offer(4), 0u) << "gone after the first purchase";
    // The front's news are unread: their icon stands aside while the full-screen shop is open.
    EXPECT_TRUE(support::logged_in(r.output, logged::web::NEWS_ICON_AWAY)) << r.output;
}

// In a party the cards stand at the top right; the full-screen shop covers their place, so
// they hide while it is open and come back when its close button shuts it.
TEST_F(ShopClient, ThePartyCardsHideWhileTheShopIsOpen) {
    // The Shop button, then the shop's close button (484, 392, 36 x 29).
    const support::Ran r = run({"cashshop-party", "10", "2", "3"}, "cashshop-party",
                               {{"VORN_INPUT", "8 click 504,449; 11 click 502,406"},
                                {"VORN_FAKE_PARTY", "3"},
                                {"VORN_GOTO_AT", "1 134,131"}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::OPEN)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::party::HIDDEN)) << r.output;
    const std::size_t hidden = r.output.find("party: list hidden");
    ASSERT_NE(hidden, std::string::npos);
    EXPECT_TRUE(support::logged_in(r.output.substr(hidden), logged::party::AT, 898, 22, support::any_text, ""))
        << "back at the top right once the shop closed\n" << r.output;
    // The leader's orange name on the first card (virtual 561-638 x 14-37 at 1.6 a unit).
    const auto leader = [](int n) {
        return sample::pixels(BUILD / fmt::format("cashshop-party-{}.png", n), 898, 22, 1021, 59,
                              [](int r, int g, int b) { return r > 200 && g > 100 && g < 190 && b < 90; });
    };
    EXPECT_GT(leader(2), 10u) << "the cards after the shop closed";
}

// The player buys a Jewel of Bless (120 Kessa Gold in the catalogue) as the account's first
// purchase, which the server charges a tenth less: the product box and the confirmation show
// the 108 charged. The window's lines under the products' names keep inside their cells (the
// discount was drawn over the title tab, the day price over the name below the row above), and
// the sidebar's strip does not lie over the wallet tabs.
TEST_F(ShopClient, TheBuyBoxesShowWhatIsChargedAndTheWindowsLinesKeepToTheirCells) {
    // The Shop button; the jewel's Buy (second slot), the box's Buy (it offers one and ten), the
    // confirmation's OK; Enter closes the result.
    const std::string input = "8 click 504,449; 12 click 310,139; 13.5 click 265,363; 14.8 click 286,278; 16.2 key Enter";
    const std::string name = "cashshop-charged";
    const support::Ran r = run({name, "11", "3", "1.6"}, name, {{"VORN_INPUT", input}, {"VORN_GOTO_AT", "1 134,131"}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(support::logged_in(r.output, lc::BUY_BOX, "Jewel of Bless")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BOX_ASKS, "package", "108 Kessa Gold", "Jewel of Bless")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BOX_ASKS, "confirm", "108 Kessa Gold", "Jewel of Bless")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::BUY_RESULT, 0, "Your purchase waits in the storage.")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lc::POINTS, 892, 25.5)) << "108 charged, as the boxes said\n" << r.output;

    // 1.6 pixels a virtual unit. The title tab (95-171 x 0-23): white letters only, no price
    // gold of a discount.
    const fs::path window = BUILD / (name + "-1.png");
    const auto gold = [](int r, int g, int b) { return r > 240 && g > 225 && b < 228; };
    EXPECT_EQ(sample::pixels(window, 152, 0, 274, 37, gold), 0u) << "a discount over the title tab";
    // Left of the first row's Buy buttons, above the second row's cells (110-158 x 146-156):
    // nothing written there (a day price was).
    const auto lit = [](int r, int g, int b) { return std::max({r, g, b}) > 200; };
    EXPECT_EQ(sample::pixels(window, 176, 234, 253, 250, lit), 0u) << "a line between the rows";
    // The day price of the week's scroll (the second row's first cell, under its name).
    EXPECT_GT(sample::pixels(window, 176, 277, 328, 298, lit), 20u) << "the day price under the name";
    // The sidebar's strip (its red cross-hair) no longer stands over the wallet tabs.
    const auto red = [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; };
    EXPECT_EQ(sample::pixels(window, 0, 54, 39, 160, red), 0u) << "the strip over the wallet tabs";
    EXPECT_TRUE(sample::logged(r.output, "sidebar: the strip gives way to the cash shop")) << r.output;
}

}  // namespace
