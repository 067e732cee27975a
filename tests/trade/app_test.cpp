// The trade plug-in in the toolkit's headless app with a loose line: requests and their boxes,
// a trade opened, changed, ended and cancelled, the zen prompt, the store's prices and sales,
// store signs, and the reset on leaving the game.
#include <gtest/gtest.h>

#include "support/items/item.hpp"
#include "support/sample/internal.hpp"
#include "support/texts/data_env.hpp"
#include "tests/ui/toolkit.hpp"
#include "trade/plugin.hpp"
#include "trade/systems.hpp"
#include "vocab/login/screen.hpp"

namespace {

using engine::ecs::Entity;
using trade::Bytes;
using namespace std::chrono_literals;

// Registered as a global test environment, so its set-up runs once, before the first test, and the
// texts stay in place for the whole run.
class TradeTexts : public test_texts::DataEnv {
public:
    TradeTexts() : DataEnv("trade", sample::internal::trade_texts()) {}
    void SetUp() override {
        // The base sets up the sample trade texts first, and the text table is asked for only
        // then. The other order would ask for it with no texts there.
        DataEnv::SetUp();
        (void)tooltip::text_table();
    }
};
// GoogleTest takes ownership of the environment, so it must not be deleted here. The variable
// exists so that the registration happens during static initialisation, before the tests run.
const auto* const TEXTS = ::testing::AddGlobalTestEnvironment(new TradeTexts);

// Builds a frame with a name field of exactly ten bytes: a shorter name is padded with zeros, a
// longer one cut. The head must hold at least two bytes, since the second is overwritten with the
// size.
Bytes name_frame(Bytes head, std::string_view name, Bytes tail = {}) {
    for (std::size_t i = 0; i < 10; ++i) head.push_back(i < name.size() ? std::uint8_t(name[i]) : 0);
    head.insert(head.end(), tail.begin(), tail.end());
    // Comes last because the size counts the name and the tail too: the request below is 3 + 10 =
    // 13 bytes, the opened trade 4 + 10 + 2 = 16. One byte holds it, so a frame must stay under
    // 256 bytes.
    head[1] = std::uint8_t(head.size());
    return head;
}
// The body starts at the message code; the two bytes before it are added here. {0x3C, 1} becomes
// C1 04 3C 01.
Bytes c1(Bytes body) {
    Bytes f{0xC1, 0};
    f.insert(f.end(), body.begin(), body.end());
    f[1] = std::uint8_t(f.size());
    return f;
}
// clang-format off
const std::vector<toolkit_test::Picture> TRADE_PICTURES = {
    {"newui_Account_title.OZT", 170, 28, 60, 52, 40}, {"newui_item_money.OZT", 170, 26, 50, 40, 20},
    {"newui_myquest_Line.OZT", 188, 21, 90, 75, 50},  {"newui_Bt_accept.OZT", 36, 58, 40, 170, 60},
    {"newui_Bt_money01.OZT", 36, 58, 170, 140, 40},   {"newui_exit_00.OZT", 36, 58, 200, 0, 0},
    {"newui_Box_openTitle.OZT", 169, 26, 60, 52, 40}, {"newui_Bt_openshop.OZT", 36, 58, 50, 120, 60},
    {"newui_Bt_closeshop.OZT", 36, 58, 140, 50, 40},  {"newui_DuelWindow.OZT", 148, 138, 70, 30, 30},
    {"newui_button_ok.OZT", 54, 90, 80, 80, 80},      {"newui_button_cancel.OZT", 54, 90, 80, 80, 80},
};
// clang-format on

const Bytes REQUEST = name_frame({0xC3, 0, 0x36}, "Rosk");
// The two bytes after the name are the partner's level, high byte first: 0, 150 reads as 150.
const Bytes OPENED = name_frame({0xC1, 0, 0x37, 1}, "Rosk", {0, 150});

// Plays the server by hand: feed() puts in what would arrive, frame() lets the systems work on it,
// and sent() takes out what the client answered.
class TradeApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), TRADE_PICTURES);
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
        // The loose line gives the test both ends. Its net part moves into the Server resource
        // below, so afterwards the tests use only the packet queue that stays here.
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<windows::Open>();
        app.init_resource<inventory::Inventory>();
        app.init_resource<chat::ChatLog>();
        app.init_resource<tooltip::ZenStores>();
        app.add_plugins(trade::TradePlugin{});
        auto stats = w().resource_mut<hud::Stats>();
        stats->name = "Ayla";
        stats->level = 40;
        stats->zen = 5000;
        frame();
    }

    // Only queues the event; the trade systems see it in the next frame. Several feeds before one
    // frame are applied in the order they were written.
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    void feed(net::Event e) { w().write_message(online::NetEvent{std::move(e)}); }
    // Empties the queue, so each packet is reported once and a call covers what went out since the
    // call before. Tests also call it just to drop earlier packets.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    std::vector<std::string> strip() {
        std::vector<std::string> out;
        for (const auto& l : w().resource<chat::ChatLog>().strip) out.push_back(l.text);
        return out;
    }
    // Matches a whole line anywhere in the strip. Lines are not used up, so a text printed earlier
    // in the same test would match as well.
    bool said(std::string_view text) {
        const auto s = strip();
        return std::ranges::find(s, text) != s.end();
    }
    // A reference to the live resource, for reading and for setting up a state. Going round change
    // detection keeps a mere look by the test from marking the trade as changed.
    trade::Trade& deal() { return w().resource_mut<trade::Trade>().bypass_change_detection(); }
    windows::Open& open() { return *w().resource_mut<windows::Open>(); }
    // Clicks the middle of the button.
    void push(std::uint8_t button) {
        // The place comes from the laid-out rectangle, so a frame must have drawn the button
        // first. Numbers used here: 1 opens the zen prompt, 2 accepts, 4 opens the store, 6 is the
        // prompt's OK. A failed ASSERT leaves this helper only, and the test goes on.
        std::optional<glm::vec2> at;
        for (auto [b, v] : w().query<const trade::Btn, const hud::Virt>())
            if (b.n == button) at = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        ASSERT_TRUE(at) << "no button " << int(button);
        click(*at);
    }
    // Drops whatever was sent up to the opening, so a test counts its own packets only.
    void open_trade() {
        feed(OPENED);
        frame();
        (void)sent();
    }

    // Optional because it is filled in SetUp, anew for each test.
    std::optional<net::Net::Loose> line;
};

TEST_F(TradeApp, ARequestAsksAndExpires) {
    feed(REQUEST);
    frame();
    ASSERT_EQ(w().resource<ui::Asks>().queue.size(), 1u);
    EXPECT_EQ(w().resource<ui::Asks>().queue.front().asker, "trade");
    EXPECT_TRUE(deal().requested);
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(250ms));
    // 81 frames of 250 ms add 20.25 s, just short of the 20.5 s limit; the two frames after them
    // add another 0.5 s and pass it.
    frame(81);
    EXPECT_FALSE(w().resource<ui::Asks>().queue.empty()) << "20.35 s";
    frame(2);
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty()) << "withdrawn after 20.5 s";
    EXPECT_FALSE(deal().requested);
    EXPECT_TRUE(said("The trade was cancelled."));
    // The request lapses on the client's side alone: no refusal goes to the server.
    EXPECT_TRUE(sent().empty());
}

TEST_F(TradeApp, ARequestWhileBusyIsRefusedAtOnce) {
    for (const char* busy : {"vault", "chaos", "trade"}) {
        open().shop = windows::Shop{};
        open().shop->name = busy;
        // Only the last case has a running trade. For the vault and the chaos window the open
        // window alone must be enough to refuse.
        deal().active = std::string_view(busy) == "trade";
        feed(REQUEST);
        frame();
        EXPECT_TRUE(w().resource<ui::Asks>().queue.empty()) << busy;
        EXPECT_EQ(sent(), std::vector<Bytes>{Bytes({0xC1, 4, 0x37, 0})}) << busy;
        open().shop.reset();
        frame();
    }
}

TEST_F(TradeApp, AnOpenedTradeFollowsTheServer) {
    // Put in the bag before the trade opens, so that the ledger's copy, taken at the opening, has
    // something to show.
    w().resource_mut<inventory::Inventory>()->items[20] = support::item(0, 5, 7, 40);
    feed(OPENED);
    frame();
    const trade::Trade& t = deal();
    EXPECT_TRUE(t.active);
    EXPECT_EQ(t.partner, "Rosk");
    EXPECT_EQ(t.level, 150);
    ASSERT_TRUE(open().shop);
    EXPECT_EQ(open().shop->name, "trade");
    ASSERT_NE(open().shop->grid(trade::GRID_THEIRS), nullptr);
    ASSERT_NE(open().shop->grid(trade::GRID_MINE), nullptr);
    EXPECT_TRUE(w().resource<trade::Ledger>().open);
    EXPECT_EQ(w().resource<trade::Ledger>().bag, (trade::Bag{{20, support::item(0, 5, 7, 40)}}))
        << "the ledger took the bag as the trade opened";

    feed(c1({0x39, 3, 0xE0, 0x0E, 0, 1, 0}));
    // This frame flips the partner's accept instead of setting it. Two in one frame must both be
    // applied, one after the other, and so end where they began.
    feed(c1({0x3C, 1}));
    feed(c1({0x3C, 1}));
    frame();
    EXPECT_EQ(open().shop->grid(trade::GRID_THEIRS)->items.size(), 1u);
    EXPECT_FALSE(deal().their_ok) << "1 twice flips back";
    feed(c1({0x3C, 2}));
    frame();
    // The lock is a point on the app's clock, not a length of time. The clock is still close to
    // zero here, so a six-second lock lies above 5.
    EXPECT_GT(deal().lock_until, 5.0f) << "the offer changed: accept locked for 6 s";

    feed(c1({0x3D, 3}));
    frame();
    EXPECT_TRUE(said("The trade timed out."));
    EXPECT_FALSE(deal().active);
    EXPECT_EQ(w().resource<ui::Panes>().close_countdown, 4) << "the windows close it";
    // An end that came from the server must not be answered with a cancel.
    EXPECT_TRUE(sent().empty());
}

TEST_F(TradeApp, ADoneTradePrintsNothingAndAnUnknownResultNeither) {
    for (std::uint8_t r : {1, 7}) {
        open_trade();
        // Counted after the opening, so that only lines caused by the result could make a
        // difference.
        const std::size_t before = strip().size();
        feed(c1({0x3D, r}));
        frame();
        EXPECT_EQ(strip().size(), before) << int(r);
        EXPECT_FALSE(deal().active) << int(r);
    }
}

TEST_F(TradeApp, AMapChangeCancelsTheTradeButNotADuel) {
    open_trade();
    w().resource_mut<trade::Duel>()->active = true;
    feed(net::Event{net::Event::Moved{std::nullopt, 3, 175, 110, true}});
    frame();
    // The client cancels by itself here, with the bare three-byte frame: the server has sent no
    // result.
    EXPECT_EQ(sent(), std::vector<Bytes>{Bytes({0xC1, 3, 0x3D})});
    EXPECT_FALSE(deal().active);
    ASSERT_TRUE(w().resource<trade::Ledger>().ended);
    EXPECT_EQ(w().resource<trade::Ledger>().ended->reason, "map change");
    EXPECT_TRUE(w().resource<trade::Duel>().active);
}

TEST_F(TradeApp, ClosingTheWindowOtherwiseCancelsOnce) {
    open_trade();
    open().shop.reset();
    // Three frames rather than one, so that a cancel repeated in each frame would show as extra
    // packets.
    frame(3);
    EXPECT_EQ(sent(), std::vector<Bytes>{Bytes({0xC1, 3, 0x3D})});
    EXPECT_EQ(w().resource<trade::Ledger>().ended->reason, "window closed");
}

TEST_F(TradeApp, TheZenPrompt) {
    open_trade();
    push(1);
    ASSERT_TRUE(w().resource<trade::Prompt>().ask);
    EXPECT_TRUE(w().resource<ui::Panes>().is_open(trade::PROMPT));
    // Fills the field and sends the submit message directly, without a click, so this test covers
    // the amount rules alone.
    auto submit = [&](std::string text) {
        w().resource_mut<ui::Fields>()->set(trade::PROMPT, trade::AMOUNT, std::move(text));
        w().write_message(ui::Submit{trade::PROMPT, trade::AMOUNT});
        frame();
    };
    submit("zen");
    EXPECT_TRUE(w().resource<trade::Prompt>().ask) << "no digits: the prompt stays";
    // The comma is dropped when the amount is read, giving 1000.
    submit("1,000");
    EXPECT_FALSE(w().resource<trade::Prompt>().ask);
    EXPECT_EQ(sent(), std::vector<Bytes>{trade::zen_packet(1000)});
    EXPECT_EQ(deal().lock_until, 0) << "the first offer starts no lock";
    // The offered amount counts as the hero's only after the server confirms it; until then only
    // the packet has gone out.
    feed(c1({0x3A, 1}));
    frame();
    EXPECT_EQ(deal().my_zen, 1000u);
    // With the hero's accept already given, a new amount must first take it back (C1 04 3C 00) and
    // then send the zen. The comparison below checks that order too.
    deal().my_ok = true;
    push(1);
    submit("2000");
    EXPECT_EQ(sent(), (std::vector<Bytes>{Bytes({0xC1, 4, 0x3C, 0}), trade::zen_packet(2000)}));
    EXPECT_GT(deal().lock_until, 0) << "a changed offer locks the accept";
    push(1);
    // The limit is the bag's 5000 and the 1000 already offered, 6000 together. The 2000 just sent
    // is not confirmed and doesn't count. A box comes up in place of a packet.
    submit("7000");
    EXPECT_TRUE(sent().empty()) << "more than the offer and the bag hold";
    EXPECT_EQ(w().resource<ui::Asks>().queue.size(), 1u);
}

// The prompt opens over the middle of the screen, where the trade window stands: it must be drawn
// above the window and its item pictures, and take the click on its own OK.
TEST_F(TradeApp, TheZenPromptStandsAboveTheTradeWindow) {
    open_trade();
    push(1);
    frame();
    // Starting from the opposite extremes, the loops find the window's highest layer and the
    // prompt's lowest. Comparing these two proves that every prompt node lies above every window
    // node.
    std::int32_t window_top = INT32_MIN, prompt_bottom = INT32_MAX;
    for (Entity e : nodes_of(trade::WINDOW)) window_top = std::max(window_top, get<engine::ui::GlobalZIndex>(e).value);
    const std::vector<Entity> prompt = nodes_of(trade::PROMPT);
    ASSERT_FALSE(prompt.empty());
    for (Entity e : prompt) {
        prompt_bottom = std::min(prompt_bottom, get<engine::ui::GlobalZIndex>(e).value);
        // The layer numbers compared below are those of the window's own nodes. The marker is what
        // lifts a node over the item pictures, so each prompt node needs it as well.
        EXPECT_TRUE(w().has<windows::OnTop>(e)) << "under the window's item pictures";
    }
    EXPECT_GT(prompt_bottom, window_top);
    w().resource_mut<ui::Fields>()->set(trade::PROMPT, trade::AMOUNT, "1000");
    // A real click, unlike the submit message in the test before: it reaches the OK only if the
    // prompt takes the pointer ahead of the window under it.
    push(6);
    EXPECT_EQ(sent(), std::vector<Bytes>{trade::zen_packet(1000)});
}

TEST_F(TradeApp, AcceptIsLockedAndIgnoredWithAnItemHeld) {
    open_trade();
    // A time far beyond anything the clock reaches in this test; 0 below lifts the lock again.
    deal().lock_until = 1000;
    push(2);
    EXPECT_TRUE(sent().empty()) << "locked";
    deal().lock_until = 0;
    open().held = windows::Held{0, 20};
    push(2);
    EXPECT_TRUE(sent().empty()) << "an item on the pointer";
    open().held.reset();
    // The same click with both obstacles gone. That it sends the accept shows that the clicks
    // before it did hit the button.
    push(2);
    EXPECT_EQ(sent(), std::vector<Bytes>{Bytes({0xC1, 4, 0x3C, 1})});
}

TEST_F(TradeApp, TradeAndDuelRequestsFollowTheRules) {
    struct Row {
        std::uint16_t level;
        social::Social ask;
        bool sends;
        const char* line;
    };
    // Levels on both sides of each limit: 5 and 6 for trading, 29 and 30 for duels. The second
    // line has two spaces because no actor 0x104 exists here and the name stays empty. The last
    // row is refused at level 50 for another reason than level.
    const Row rows[] = {
        {5, social::Social{social::Social::Trade{0x104}}, false, "Trading opens at level 6."},
        {6, social::Social{social::Social::Trade{0x104}}, true, "Asking  to trade..."},
        {29, social::Social{social::Social::DuelStart{0x104, "Rosk"}}, false, "Duels open at level 30."},
        {30, social::Social{social::Social::DuelStart{0x104, "Rosk"}}, true, nullptr},
        {50, social::Social{social::Social::Trade{0x105}}, false, "That player cannot trade now."},
    };
    // A player with a store title counts as keeping a store, which is why the last row is refused.
    w().resource_mut<trade::Store>()->titles[0x105] = "Cheap swords";
    for (const Row& r : rows) {
        w().resource_mut<hud::Stats>()->level = r.level;
        w().write_message(r.ask);
        frame();
        EXPECT_EQ(sent().size(), r.sends ? 1u : 0u) << r.level;
        if (r.line) { EXPECT_TRUE(said(r.line)) << r.line; }
    }
    // The player's id goes high byte first: 0x104 becomes 01 04.
    EXPECT_EQ(trade::request_packet(0x104), Bytes({0xC3, 5, 0x36, 0x01, 0x04}));
}

TEST_F(TradeApp, LeavingTheGameEmptiesEverythingAndLoginFramesWait) {
    open_trade();
    w().resource_mut<trade::Store>()->titles[7] = "x";
    // Only asks for the change of screen; the frames after it carry it out and run the reset.
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame(2);
    EXPECT_EQ(deal(), trade::Trade{});
    EXPECT_EQ(w().resource<trade::Store>(), trade::Store{});
    EXPECT_EQ(w().resource<trade::Ledger>(), trade::Ledger{});
    feed(REQUEST);
    frame();
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty()) << "not applied outside the game";
}

// [SECTION] The personal store

class StoreApp : public TradeApp {
protected:
    // Opens the store through the same message other parts of the client would send, so the tests
    // start with its window up and nothing priced.
    void SetUp() override {
        TradeApp::SetUp();
        w().write_message(social::Social{social::Social::OpenStore{}});
        frame();
    }
    // Cells count from 0, while the store's slots start at 204: cell 6 is slot 210, cell 11 slot
    // 215. The reference holds only while the window is open.
    windows::Grid& grid() { return *open().shop->grid(trade::GRID_STORE); }
    void submit(std::string text) {
        w().resource_mut<ui::Fields>()->set(trade::PROMPT, trade::AMOUNT, std::move(text));
        w().write_message(ui::Submit{trade::PROMPT, trade::AMOUNT});
        frame();
    }
};

TEST_F(StoreApp, DroppedItemsArePricedOneAtATime) {
    ASSERT_TRUE(open().shop);
    EXPECT_EQ(open().shop->name, "store");
    grid().items[0] = support::item(14, 0, 0, 1);
    grid().items[6] = support::item(14, 13, 0, 1);
    frame();
    const trade::Prompt& p = w().resource<trade::Prompt>();
    ASSERT_TRUE(p.ask);
    EXPECT_EQ(std::get<trade::Ask::Price>(p.ask->what).slot, 204) << "the lowest slot first";
    submit("5000");
    EXPECT_EQ(sent(), std::vector<Bytes>{trade::price_packet(204, 5000)}) << "no map: zen, and the price is above the value";
    // One more frame, because the second item still has no price: it must wait until the server
    // has answered for the first.
    frame();
    EXPECT_FALSE(w().resource<trade::Prompt>().ask) << "nothing asked while a price is pending";
    // The server's yes to the price. It names the slot as 152, which is 204 less 52, and only now
    // does the price enter the store and the grid.
    feed(Bytes{0xC3, 6, 0x3F, 1, 1, 152});
    frame(2);
    EXPECT_EQ(w().resource<trade::Store>().prices.at(204), 5000u);
    EXPECT_EQ(grid().prices.at(0), 5000u) << "the grid shows it";
    ASSERT_TRUE(w().resource<trade::Prompt>().ask);
    EXPECT_EQ(std::get<trade::Ask::Price>(w().resource<trade::Prompt>().ask->what).slot, 210);
}

TEST_F(StoreApp, AMovedPricedItemKeepsItsPrice) {
    grid().items[6] = support::item(0, 5, 7, 40);
    {
        // The item is known to the store with its price, so the first frame asks nothing. The
        // block ends the mutable access before the systems run.
        auto s = w().resource_mut<trade::Store>();
        s->stock[210] = support::item(0, 5, 7, 40);
        s->prices[210] = 90;
    }
    frame();
    auto& g = grid();
    // Gone from cell 6 and back in cell 11 within one frame, which must read as a move, not as a
    // removal and a new item to price.
    g.items.erase(6);
    g.items[11] = support::item(0, 5, 7, 40);
    frame();
    // Compares the whole map, so a price left behind at slot 210 would fail too.
    EXPECT_EQ(w().resource<trade::Store>().prices, (std::map<std::uint8_t, std::uint32_t>{{215, 90}}));
    EXPECT_FALSE(w().resource<trade::Prompt>().ask);
}

TEST_F(StoreApp, ACancelledFirstPriceSendsTheItemBack) {
    grid().items[0] = support::item(0, 5, 7, 40);
    frame();
    ASSERT_TRUE(w().resource<trade::Prompt>().ask);
    // Closing the pane without an amount is the cancel. The item had no price yet, so it may not
    // stay in the store.
    w().resource_mut<ui::Panes>()->close(trade::PROMPT);
    frame();
    const auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0][0], 0xC3);
    EXPECT_EQ(s[0][2], 0x24);
    EXPECT_EQ(s[0][3], 4);
    EXPECT_EQ(s[0][4], 152) << "store slot 204 as 152";
    EXPECT_EQ(s[0][5], 0);
    // No answer was fed: the cell empties as soon as the move is sent.
    EXPECT_TRUE(grid().items.empty());
}

TEST_F(StoreApp, OpeningNeedsATitleAndPrices) {
    grid().items[0] = support::item(0, 5, 7, 40);
    frame();
    w().resource_mut<ui::Panes>()->close(trade::PROMPT);
    // The ask goes together with its pane. Left standing, it would count as a cancelled first
    // price and send the item back, as in the test above.
    w().resource_mut<trade::Prompt>()->ask.reset();
    w().resource_mut<trade::Store>()->prices[204] = 100;
    // Spaces alone are no title. The item has its price by now, so the title is the only thing
    // that can refuse the opening.
    w().resource_mut<ui::Fields>()->set(trade::WINDOW, trade::TITLE_FIELD, "   ");
    (void)sent();
    push(4);
    EXPECT_TRUE(said("The store needs a title and a price for every item."));
    w().resource_mut<ui::Fields>()->set(trade::WINDOW, trade::TITLE_FIELD, " Blades ");
    push(4);
    ASSERT_EQ(w().resource<ui::Asks>().queue.size(), 1u);
    EXPECT_EQ(w().resource<ui::Asks>().queue.front().asker, "store open");
    // Stands in for a click on yes; the answer finds its question by the asker's name. The single
    // packet checked below covers both pushes, so neither sent anything by itself, and the title
    // goes out trimmed.
    w().write_message(ui::Answer{"store open", 0, true});
    frame();
    const auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], trade::open_store_packet("Blades"));
}

TEST_F(StoreApp, ASaleLeavesStockPricesBagAndGrid) {
    grid().items[0] = support::item(0, 5, 7, 40);
    {
        // The sold item is kept in four places: stock, prices, bag and grid. All are filled here
        // because the sale must clear each of them.
        auto s = w().resource_mut<trade::Store>();
        s->stock[204] = support::item(0, 5, 7, 40);
        s->prices[204] = 5000;
    }
    w().resource_mut<inventory::Inventory>()->items[204] = support::item(0, 5, 7, 40);
    frame();
    feed(name_frame({0xC1, 0, 0x3F, 0x08, 152}, "Tarn"));
    frame();
    EXPECT_TRUE(w().resource<trade::Store>().stock.empty());
    EXPECT_TRUE(w().resource<trade::Store>().prices.empty());
    EXPECT_FALSE(w().resource<inventory::Inventory>().items.contains(204));
    EXPECT_TRUE(grid().items.empty());
    EXPECT_TRUE(said("Tarn bought an item from your store."));
}

TEST(StoreSigns, OverlappingBoxesArePushedApart) {
    // Each box gives left, width, height and top. The first ends at 100 + 20 = 120, below the
    // second's middle at 115, so it goes to 105 + 20 = 125.
    std::vector<trade::SignBox> boxes{{0, 50, 20, 100, 0}, {10, 50, 20, 105, 0}};
    trade::stack(boxes);
    EXPECT_EQ(boxes[0].top(), 125) << "its bottom is below the other's middle: pushed under it";
    EXPECT_EQ(boxes[1].top(), 105) << "no longer overlapping, it stays";
    // Now the second's middle is at 125 and the first still ends at 120, so it goes up to 115 - 20
    // = 95.
    std::vector<trade::SignBox> higher{{0, 50, 20, 100, 0}, {10, 50, 20, 115, 0}};
    trade::stack(higher);
    EXPECT_EQ(higher[0].top(), 95) << "its bottom is above the other's middle: pushed over it";
    // The same height on the screen, but 0 to 50 and 60 to 110 don't meet sideways, so nothing
    // moves.
    std::vector<trade::SignBox> apart{{0, 50, 20, 100, 0}, {60, 50, 20, 100, 0}};
    trade::stack(apart);
    EXPECT_EQ(apart[0].lift, 0);
}

TEST_F(TradeApp, SignsOverStoreKeepersOnly) {
    // Worn equipment is what makes an actor a player here; without it the actor stands for a
    // monster.
    auto actor = [&](std::uint16_t id, bool player, bool dead) {
        actors::Actor a;
        a.id = id;
        a.name = "P" + std::to_string(id);
        if (player) a.look = net::WornSet{};
        a.dead = dead;
        return w().spawn(std::move(a), engine::render::Transform{}, engine::render::GlobalTransform{});
    };
    (void)actor(1, true, false);
    (void)actor(2, false, false);
    (void)actor(3, true, true);
    {
        auto s = w().resource_mut<trade::Store>();
        // All three get a title, so the two without a sign are left out for what they are, not for
        // want of a title.
        for (std::uint16_t k : {1, 2, 3}) s->titles[k] = "Cheap swords";
    }
    const Entity tall = actor(4, true, false);
    w().insert(tall, actors::LabelHeight{310, false});
    const Entity hero = w().spawn(player::Player{}, engine::render::Transform{}, engine::render::GlobalTransform{});
    {
        auto s = w().resource_mut<trade::Store>();
        s->titles[4] = "Cheap swords";
        // The hero has no entry among the titles; his own open store is what gives him a sign.
        s->is_open = true;
    }
    frame(2);
    // Over the head where the name tag and the balloons stand, not at the feet.
    std::map<Entity, float> heights;
    // Keyed by the sign's owner, and only signs fixed to an entity are taken. Actor 1, the tall
    // one and the hero make three.
    for (auto [t, text] : w().query<const trade::Title, const hud::WorldText>())
        if (auto* a = std::get_if<hud::WorldText::Entity>(&text.anchor)) heights[t.owner] = a->height;
    EXPECT_EQ(heights.size(), 3u) << "no monster, no dead player";
    EXPECT_EQ(heights[tall], 310) << "at the seller's label height";
    EXPECT_EQ(heights[hero], 220) << "the hero's own sign, over a figure with no label height";
    w().resource_mut<trade::Store>()->show_titles = false;
    // The hero's store stays open, so his sign can only have gone because of the titles switch.
    w().resource_mut<trade::Store>()->is_open = true;
    frame(2);
    EXPECT_EQ(w().query<const trade::Title>().count(), 0u) << "titles off hides the hero's own too";
}

}  // namespace

namespace {

TEST_F(TradeApp, TheTwoPanelLayoutDocksTheTradeWindow) {
    // Set before the trade opens, so the window is laid out in the first panel, which spans 10 to
    // 250 across.
    open().opt = windows::TwoPanel{{windows::Rect{10, 30, 250, 420}, windows::Rect{260, 30, 630, 420}}, {8, 8}, 28};
    open_trade();
    frame();
    std::optional<hud::Virt> accept;
    for (auto [b, v] : w().query<const trade::Btn, const hud::Virt>())
        if (b.n == 2) accept = v;
    ASSERT_TRUE(accept);
    // Counted from the panel's right edge: 250 - 10 - 41.4 = 198.6.
    EXPECT_NEAR(accept->left, 250 - 10 - 41.4f, 0.01f) << "the hero's accept at the dock's right";
    EXPECT_NEAR(accept->top, 394.325f, 0.01f);
}

}  // namespace
