// The cash shop plug-in in a headless app with a loose line: the Shop button and X ask the
// server, its open answer clears the screen for the shop, the watch closes it off the safe
// zone and says "closed" once, the catalogue answer replaces the tooltips' kinds, leaving the
// game empties the shop; the developer purchases and the VORN_CATALOG file rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cashshop/plugin.hpp"
#include "cashshop/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/time/time.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "vocab/login/screen.hpp"
#include "vorn/terrain.hpp"
#include "logged.hpp"

namespace {

using cashshop::Bytes;
using engine::input::KeyCode;
using Keys = engine::input::ButtonInput<KeyCode>;
using namespace std::chrono_literals;

// The second byte of these frames counts the whole frame, here five bytes.
const Bytes OPEN{0xC1, 0x05, 0xD2, 0x02, 0x00};
const Bytes CLOSED{0xC1, 0x05, 0xD2, 0x02, 0x01};
// The bytes equal CLOSED; only the direction tells the server's answer from the client's own
// closing request, so it matters whether a frame goes in through feed() or comes out of sent().
const Bytes OPENED{0xC1, 0x05, 0xD2, 0x02, 0x01};  // the server's answer: open

// Each TEST_F gets a fresh app already in Playing, with the hero on the map's one safe tile and an
// empty catalogue held. A test changes a resource or feeds a frame, runs an update, then looks at
// the panes, the shop and sent().
struct Plugin : ::testing::Test {
    engine::App app;
    std::optional<net::Net::Loose> line;
    engine::ecs::Entity hero_entity;
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
        app.init_state<login::Screen>();
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        // Only net moves into the app; packets and in_world stay in line, where sent() reads what
        // the app has queued.
        app.insert_resource(online::Server{std::move(line->net)});
        world::Map map;
        map.terrain.attr.assign(vorn::CELLS, 0);
        // Cells are indexed x + 256 * y, so this is 32130, the tile (130, 125) the hero stands on.
        // No other cell is marked, so one step to (131, 125) already leaves the safe zone.
        map.terrain.attr[130 + 256 * 125] = 1;
        app.insert_resource(std::move(map));
        app.init_resource<windows::Open>();
        app.init_resource<Keys>();
        app.init_resource<hud::Typing>();
        app.init_resource<menu::Menu>();
        app.init_resource<chat::ChatLog>();
        app.add_plugins(cashshop::CashShopPlugin{});
        player::Player p;
        p.tile = {130, 125};
        hero_entity = app.world().spawn(std::move(p));
        // An empty list counts as a catalogue, an empty optional does not. It is set after the
        // plug-in is added and before Playing is entered, or it would come too late to hold back
        // the fetch.
        shop().catalog = std::vector<cashshop::Line>{};  // held: no fetch on entering
        to(login::Screen::Playing);
    }
    // Setting NextState only records the wish; the update carries out the change, so what runs on
    // entering or leaving a state has run when this returns.
    void to(login::Screen s) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(s);
        app.update();
    }
    // The frame enters as a network event and does not pass through line, so sent() shows only
    // what the app itself sends.
    void feed(const Bytes& f) {
        app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}});
        app.update();
    }
    // Drains the queue: a second call returns only what was sent since the first, which is how
    // tests check that a packet is not repeated.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    void press_x() {
        auto keys = app.world().resource_mut<Keys>();
        // The key stays down after an earlier call, and a key already down gives no new press;
        // releasing it first makes each call a fresh one.
        keys->release(KeyCode::KeyX);
        keys->clear();
        keys->press(KeyCode::KeyX);
        app.update();
        // Forgets the press once one update has seen it, so that later updates in the test do not
        // take it for another X.
        app.world().resource_mut<Keys>()->clear();
    }
    // The requests that follow opening are thrown away, so a later sent() starts empty. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void opens() {
        feed(OPENED);
        ASSERT_TRUE(shop().open);
        (void)sent();
    }
    cashshop::Shop& shop() { return *app.world().resource_mut<cashshop::Shop>(); }
    ui::Panes& panes() { return *app.world().resource_mut<ui::Panes>(); }
    player::Player& hero() { return *app.world().get_mut<player::Player>(hero_entity); }
};

TEST_F(Plugin, TheShopButtonAsksTheServerWhoseAnswerClearsTheScreenForTheShop) {
    app.world().resource_mut<cashshop::Toggle>()->asked = true;
    app.update();
    EXPECT_EQ(sent(), (std::vector<Bytes>{OPEN}));
    EXPECT_FALSE(app.world().resource<cashshop::Toggle>().asked);
    // One window kept as a flag and two kept as panes are up before the answer: the flag and the
    // map must go, while the chat room stays, below the shop.
    app.world().resource_mut<windows::Open>()->inventory = true;
    panes().open("map", {10, 10}, {100, 100});
    panes().open("chat_room3", {10, 10}, {100, 100});
    feed(OPENED);
    EXPECT_FALSE(app.world().resource<windows::Open>().inventory);
    EXPECT_EQ(panes().ids(), (std::vector<std::string_view>{"chat_room3", "cashshop"}));
    // Opening sends exactly these two requests, in this order; OPEN is not sent again.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xD2, 0x01}, {0xC1, 0x0A, 0xD2, 0x05, 1, 0, 0, 0, 0x53, 0}}));
}

TEST_F(Plugin, XClosesTheShopWhichSaysClosedOnceAndDropsItsBoxes) {
    opens();
    shop().notice("t", "n");
    app.update();
    EXPECT_TRUE(panes().is_open("cashshop_box"));
    press_x();
    EXPECT_TRUE(panes().is_open("cashshop")) << "a box is open: X does nothing";
    // Emptying the list takes away what blocked X, without going through the box's pane.
    shop().boxes.clear();
    press_x();
    app.update();
    EXPECT_FALSE(panes().is_open("cashshop"));
    EXPECT_FALSE(panes().is_open("cashshop_box"));
    EXPECT_FALSE(shop().open);
    EXPECT_EQ(sent(), (std::vector<Bytes>{CLOSED}));
    // One more update with the shop already closed: a closing request sent on every frame would
    // show up here.
    app.update();
    EXPECT_TRUE(sent().empty());
}

TEST_F(Plugin, XWhileTypingOrWithTheGameMenuOpenDoesNothing) {
    app.world().resource_mut<hud::Typing>()->chat = true;
    press_x();
    // Typing is switched off again before the menu opens, so each press meets one obstacle alone;
    // the check at the end covers both.
    app.world().resource_mut<hud::Typing>()->chat = false;
    app.world().resource_mut<menu::Menu>()->game_open = true;
    press_x();
    EXPECT_TRUE(sent().empty());
}

TEST_F(Plugin, TheShopClosesOffTheSafeZoneOrWhenTheHeroDies) {
    struct Case {
        const char* what;
        std::function<void(Plugin&)> change;
        // What the panes' close_countdown must hold after the shop has closed: 4 when the hero's
        // own state closed it, 0 when another window took its place.
        std::uint8_t countdown;
    };
    const Case cases[] = {
        {"off the safe zone", [](Plugin& t) { t.hero().tile = {131, 125}; }, 4},
        {"dead", [](Plugin& t) { t.hero().dead = true; }, 4},
        {"another window", [](Plugin& t) { t.panes().open("map", {0, 0}, {10, 10}); }, 0},
    };
    for (const Case& c : cases) {
        // All cases share one app, so the hero is put back on the safe tile and alive before the
        // shop is opened again.
        hero().tile = {130, 125};
        hero().dead = false;
        opens();
        app.update();
        ASSERT_TRUE(panes().is_open("cashshop")) << c.what;
        // Set to zero so that a 4 left by the case before cannot pass for this one's.
        panes().close_countdown = 0;
        support::LogCapture log;
        c.change(*this);
        app.update();
        EXPECT_FALSE(panes().is_open("cashshop")) << c.what;
        EXPECT_EQ(panes().close_countdown, c.countdown) << c.what;
        EXPECT_EQ(sent(), (std::vector<Bytes>{CLOSED})) << c.what;
        EXPECT_EQ(log.count(logged::cashshop::NO_SHOP_HERE, support::any_text), 1) << c.what;
        // The map would still be open in a case added after this one.
        panes().close("map");
    }
}

TEST_F(Plugin, ClosingTheBoxPaneDropsTheTopBox) {
    opens();
    shop().notice("a", "1");
    shop().notice("b", "2");
    app.update();
    // Boxes are stacked in the order they were added, so "b" is on top. Closing the pane drops "b"
    // alone, and the same update brings the pane back for "a".
    panes().close("cashshop_box");
    app.update();
    ASSERT_EQ(shop().boxes.size(), 1u);
    EXPECT_EQ(std::get<cashshop::Boxed::Notice>(shop().boxes[0]).title, "a");
    EXPECT_TRUE(panes().is_open("cashshop_box"));
}

TEST_F(Plugin, TheCatalogueAnswerReplacesTheKindsTheTooltipsName) {
    // Puts the shop in the state of a fetch under way: no catalogue, and asked set. The answer
    // then comes through the fetch channel, as a real one would, and must clear asked.
    shop().catalog.reset();
    shop().asked = true;
    app.world().resource<cashshop::Fetch>().tx.send(cashshop::Fetched{"1\tPotion\t10\t0\t0\t5\t6\t14\t3\t0\t1\n"
                                                                      "2\tJewel\t10\t2\t0\t5\t6\t14\t13\t0\t1\n"});
    app.update();
    ASSERT_TRUE(shop().catalog);
    EXPECT_EQ(shop().catalog->size(), 2u);
    EXPECT_FALSE(shop().asked);
    // Both lines reach the catalogue, but only Potion's group 14 and number 3 become a kind;
    // Jewel, with 2 in its fourth column, adds none.
    EXPECT_EQ(app.world().resource<cashshop::Kinds>().list, (std::vector<std::pair<std::uint8_t, std::uint16_t>>{{14, 3}}));
}

TEST_F(Plugin, AFailedFetchIsANoticeWhileTheShopIsOpen) {
    opens();
    shop().catalog.reset();
    shop().asked = true;
    support::LogCapture log;
    app.world().resource<cashshop::Fetch>().tx.send(std::unexpected(std::string("HTTP 500\x1b[2J")));
    app.update();
    EXPECT_TRUE(log.has(logged::cashshop::NO_CATALOG, "\"HTTP 500\\u{1b}[2J\""));
    EXPECT_EQ(shop().boxes.size(), 1u);
    EXPECT_FALSE(shop().catalog);
}

TEST_F(Plugin, LeavingTheGameEmptiesTheShopAndTakesOnlyItsPictures) {
    opens();
    // Makes the shop differ from a new one in one more field. The comparison below takes in the
    // whole Shop, so the held catalogue has to go as well.
    shop().bought = 3;
    auto& pictures = *app.world().resource_mut<windows::Pictures>();
    for (std::string_view source : {"cashshop", "market", "cashshop_box"}) pictures.entries.push_back({{}, source, {}});
    to(login::Screen::Login);
    EXPECT_EQ(shop(), cashshop::Shop{});
    ASSERT_EQ(app.world().resource<windows::Pictures>().entries.size(), 1u);
    EXPECT_EQ(app.world().resource<windows::Pictures>().entries[0].source, "market");
}

// [SECTION] Developer purchases

cashshop::Shop dev_shop() {
    cashshop::Shop s;
    s.open = true;
    // A balance of 150 covers the two products at 100 but not the one at 500.
    s.points = std::array<double, 3>{150, 0, 0};
    s.catalog = cashshop::parse_catalog(
        "1\tDear\t500\t0\t0\t11\t101\t14\t13\t0\t1\n"
        "2\tCheap\t100\t0\t0\t12\t102\t14\t3\t0\t1\n"
        "3\tAlso cheap\t100\t0\t0\t13\t103\t14\t14\t0\t1\n").lines;
    return s;
}

TEST(Dev, CommandsReadTrimmedWithTheirNumbers) {
    // Spaces round a command are trimmed, the empty piece between two commas is dropped, and "x",
    // not being a number, leaves use without one.
    EXPECT_EQ(cashshop::dev_commands(" buy:12 , take,use:x,,buy "),
              (std::vector<cashshop::DevCommand>{{"buy", 12}, {"take", std::nullopt}, {"use", std::nullopt}, {"buy", std::nullopt}}));
}

TEST(Dev, BuysTheCheapestCoveredThenWaitsForTheServerThenTakesAndUses) {
    cashshop::Dev dev;
    dev.commands = cashshop::dev_commands("buy,buy:11,take,use");
    cashshop::Shop shop = dev_shop();
    auto step = cashshop::dev_step(dev, shop, nullptr);
    ASSERT_TRUE(step.buy);
    EXPECT_EQ(step.buy->price_id, 12u) << "the first of the cheapest the balance covers";
    EXPECT_FALSE(cashshop::dev_step(dev, shop, nullptr).buy) << "the first purchase is not confirmed yet";
    // Stands for the server's confirmation; until the count moves, dev_step holds back the next
    // purchase.
    shop.bought = 1;
    step = cashshop::dev_step(dev, shop, nullptr);
    ASSERT_TRUE(step.buy);
    // A purchase named by its price id goes ahead at 500 against a balance of 150; only a bare buy
    // looks for what the balance covers.
    EXPECT_EQ(step.buy->package, 1u);
    EXPECT_FALSE(step.take) << "nothing stored yet";
    // Serial 77, with the product and price ids of the line just bought. bought stays at 1, so
    // taking waits for the stored item and not for a second confirmation.
    shop.stored = {{77, 101, 11}};
    step = cashshop::dev_step(dev, shop, nullptr);
    ASSERT_TRUE(step.take);
    EXPECT_EQ(step.take->serial, 77u);
    inventory::Inventory inv;
    // dev.line is the line last bought, and its item is what use looks for. Slot 5 holds a match
    // but is passed over; slot 40 is in the bag.
    inv.items[5] = dev.line->item;  // worn, not in the bag
    EXPECT_FALSE(cashshop::dev_step(dev, shop, &inv).use);
    inv.items[40] = dev.line->item;
    EXPECT_EQ(cashshop::dev_step(dev, shop, &inv).use, 40);
    EXPECT_FALSE(cashshop::dev_step(dev, shop, &inv).use) << "one use only";
}

TEST(Dev, NothingToBuyIsSaid) {
    cashshop::Dev dev;
    // The price ids on offer are 11, 12 and 13, so 999 matches none.
    dev.commands = cashshop::dev_commands("buy:999");
    EXPECT_TRUE(cashshop::dev_step(dev, dev_shop(), nullptr).nothing);
}

TEST(Dev, NothingHappensBeforeTheShopHasItsCatalogueAndBalances) {
    cashshop::Dev dev;
    dev.commands = cashshop::dev_commands("buy");
    cashshop::Shop shop = dev_shop();
    shop.points.reset();
    EXPECT_FALSE(cashshop::dev_step(dev, shop, nullptr).buy);
    // The command is not used up while the balances are missing, so it can still run once they
    // arrive.
    EXPECT_EQ(dev.steps, 0u);
}

TEST(CatalogFile, OnlyABoundedRegularFileInADeveloperRun) {
    support::TempDir dir{"vorn-cashshop"};
    const auto file = dir / "catalog.txt";
    std::ofstream(file) << "deal\t5\n";
    support::LogCapture log;
    EXPECT_EQ(cashshop::catalog_file(file.string(), true), "deal\t5\n");
    EXPECT_FALSE(cashshop::catalog_file(file.string(), false));
    EXPECT_TRUE(log.has(logged::cashshop::CATALOG_NOT_DEV));
    EXPECT_FALSE(cashshop::catalog_file(dir.path().string(), true));
    // A device that never ends: reading it to its end would not return, so the kind of file has to
    // be checked first.
    EXPECT_FALSE(cashshop::catalog_file("/dev/zero", true));
    EXPECT_TRUE(log.has(logged::cashshop::CATALOG_NOT_FILE, support::any_text));
    // Growing the file fills it with zero bytes, which reaches the limit without writing them out;
    // one byte more must be refused.
    std::filesystem::resize_file(file, cashshop::CATALOG_BYTES);
    const auto whole = cashshop::catalog_file(file.string(), true);
    ASSERT_TRUE(whole) << "exactly the most it reads";
    EXPECT_EQ(whole->size(), cashshop::CATALOG_BYTES);
    std::filesystem::resize_file(file, cashshop::CATALOG_BYTES + 1);
    EXPECT_FALSE(cashshop::catalog_file(file.string(), true));
    EXPECT_TRUE(log.has(logged::cashshop::CATALOG_TOO_LARGE, support::any_text));
}

}  // namespace
