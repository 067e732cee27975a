// The market plug-in in a headless app with a loose line: the server's opening frame shows the
// window beside the bag and asks the kinds; queued requests go one per result; closing the
// window empties the market but keeps the developer steps; leaving the game empties it whole
// and takes the market's pictures, not those of other windows.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/time/time.hpp"
#include "market/plugin.hpp"
#include "market/systems.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/market/logged.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "vocab/login/screen.hpp"

namespace {

using market::Bytes;
using namespace std::chrono_literals;

// Writes only the low size byte, so a frame may have at most 255 bytes in all. The longest here is
// the opening frame with 5 + 47 = 52.
Bytes market_frame(std::uint8_t sub, Bytes rest) {
    Bytes f{0xC2, 0, 0, 0x7C, sub};
    f.reserve(f.size() + rest.size());
    f.insert(f.end(), rest.begin(), rest.end());
    f[2] = std::uint8_t(f.size());
    return f;
}

struct Plugin : ::testing::Test {
    engine::App app;
    std::optional<net::Net::Loose> line;
    // The order matters: the screen state and the server line are in place before the market
    // plug-in is added, and the game is entered last, so that the plug-in sees the change to
    // Playing.
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
        app.init_state<login::Screen>();
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        // Only the net end moves into the app. The fixture keeps the packets and the in_world
        // flag, and through them reads what was sent and takes the line down.
        app.insert_resource(online::Server{std::move(line->net)});
        app.add_plugins(market::MarketPlugin{});
        to(login::Screen::Playing);
    }
    // Setting the next state changes nothing yet; the update carries out the change.
    void to(login::Screen s) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(s);
        app.update();
    }
    void feed(const Bytes& f) {
        app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}});
        app.update();
    }
    // Takes the packets out as it reads them, so a second call shows just what was sent since.
    // Tests call it once and drop the result to get rid of the request made on opening.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    market::Market& m() { return *app.world().resource_mut<market::Market>(); }
    windows::Open& open() { return *app.world().resource_mut<windows::Open>(); }
    windows::Pictures& pictures() { return *app.world().resource_mut<windows::Pictures>(); }
    // The NPC has to be there before the frame is fed, as the market closes when the talk is over.
    // ASSERT_TRUE leaves this function only, not the test that called it.
    void opens() {
        open().npc = windows::Npc{"Market Clerk", 140, 120};
        feed(market_frame(0x00, Bytes(47, 0)));
        ASSERT_TRUE(m().open);
    }
};

TEST_F(Plugin, TheOpeningFrameShowsTheWindowBesideTheBagAndAsksTheKinds) {
    open().character = true;
    opens();
    ASSERT_TRUE(open().shop);
    EXPECT_EQ(open().shop->name, "market");
    EXPECT_EQ(open().shop->title, "Grand Market");
    EXPECT_TRUE(open().inventory);
    EXPECT_FALSE(open().character);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0x7C, 0x07}}));
}

TEST_F(Plugin, QueuedRequestsGoOnePerResult) {
    opens();
    (void)sent();
    m().queue = {market::Req::Collect{1}, market::Req::Collect{2}};
    // Two updates with no result between them: a queue that went by updates alone would send both
    // requests here.
    app.update();
    app.update();
    EXPECT_EQ(sent().size(), 1u);
    // Success for request 0x04, the collect, without any text. It frees the queue for the second
    // request.
    feed(market_frame(0x03, {0x04, 0x00}));
    app.update();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x08, 0x7C, 0x04, 2, 0, 0, 0}}));
}

TEST_F(Plugin, ClosingTheWindowKeepsOnlyTheStepsAndLeavingTheGameNothing) {
    opens();
    m().dev_steps = {"zen"};
    m().kinds.push_back({});
    // Two pictures of the market and one of another window, with the foreign one placed between
    // them below, so that clearing the list whole or cutting off its end would show.
    const windows::Pictures::Entry mine{{}, "market", {}}, slot{{}, "market_slot", {}}, other{{}, "letter_show", {}};
    pictures().entries = {mine, other, slot};
    open().shop.reset();
    app.update();
    EXPECT_FALSE(m().open);
    EXPECT_TRUE(m().kinds.empty());
    EXPECT_EQ(m().dev_steps, std::vector<std::string>{"zen"});
    EXPECT_EQ(pictures().entries, std::vector<windows::Pictures::Entry>{other});

    opens();
    pictures().entries = {mine, other};
    to(login::Screen::Select);
    // Compared with a fresh market, so the developer steps, which outlived the closing of the
    // window, must be gone too.
    EXPECT_EQ(m(), market::Market{});
    EXPECT_EQ(pictures().entries, std::vector<windows::Pictures::Entry>{other});
}

TEST_F(Plugin, TheMarketLastsAsLongAsTheTalkWithTheClerk) {
    struct Case {
        const char* what;
        std::function<void(windows::Open&)> change;
        bool market_stays, window_stays;
    };
    const std::vector<Case> cases = {
        {"the talk goes on", [](windows::Open&) {}, true, true},
        {"the hero walked away", [](windows::Open& o) { o.npc.reset(); }, false, false},
        {"another NPC's shop docked",
         [](windows::Open& o) {
             windows::Shop shop;
             shop.name = "shop";
             o.dock(shop);
             o.npc = windows::Npc{"Hanzo", 10, 12};
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opens();
        m().dev_steps = {"zen"};
        m().busy = true;  // the step waits
        m().kinds.push_back({});
        open().held = windows::Held{0, 14};
        support::LogCapture log;
        c.change(open());
        app.update();
        EXPECT_EQ(m().open, c.market_stays);
        EXPECT_EQ(m().kinds.size(), c.market_stays ? 1u : 0u);
        EXPECT_EQ(m().dev_steps, std::vector<std::string>{"zen"}) << "the developer steps survive";
        EXPECT_EQ(open().shop.has_value(), c.window_stays);
        EXPECT_EQ(open().inventory, c.window_stays) << "the bag goes with the window";
        EXPECT_EQ(open().held.has_value(), c.market_stays) << "nothing stays carried";
        EXPECT_EQ(log.has(logged::market::TALK_ENDED), !c.window_stays);
        EXPECT_EQ(log.has(logged::market::CLOSED), !c.market_stays);
        // Ends the market before the next case. Otherwise opens() would meet an open one, whose
        // rules frame updates the wallet without opening anything.
        open() = windows::Open{};
        app.update();
    }
}

TEST_F(Plugin, EnterInThePriceFieldsListsAndInOtherFieldsNothing) {
    app.init_resource<ui::Fields>();
    app.init_resource<ui::Asks>();
    opens();
    // No item is on the slot, so an attempt to list shows itself by this message and sends
    // nothing. The chat row has the right field name in the wrong window, so both names must be
    // compared.
    const struct {
        std::string_view window, field;
        bool lists;
    } cases[] = {{"market", "price", true}, {"market", "qty_sell", true}, {"market", "search", false}, {"chat", "price", false}};
    for (const auto& c : cases) {
        m().status.reset();
        app.world().write_message(ui::Submit{c.window, c.field});
        app.update();
        EXPECT_EQ(m().status, c.lists ? std::optional<std::string>("Drop an item from your bag on the slot first.") : std::nullopt)
            << c.window << "/" << c.field;
    }
}

TEST_F(Plugin, BackLeavesTheKindWhereTheListWasScrolledAndAsksTheKinds) {
    opens();
    (void)sent();
    // Two different places, so that the list's own 3 cannot pass for the remembered 12.
    m().kinds_scroll = 12;
    m().scroll = 3;
    m().kind = market::Kind{14, 13};
    m().picked = 77;
    market::back(m(), app.world().resource<online::Server>().line.get());
    EXPECT_EQ(m().scroll, 12u);
    EXPECT_FALSE(m().kind);
    EXPECT_FALSE(m().picked);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0x7C, 0x07}}));

    // With the hero out of the world nothing may be sent, but going back must not depend on that.
    line->in_world->store(false);
    m().kind = market::Kind{14, 13};
    market::back(m(), app.world().resource<online::Server>().line.get());
    EXPECT_FALSE(m().kind) << "the view is left with the line down too";
    EXPECT_TRUE(sent().empty());
}

}  // namespace
