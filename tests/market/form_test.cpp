// The sell form and the developer script on a small desk: where the sell slot takes a carried
// bag item, the price check once per change of the item and the lowest price into an empty
// field, the form's status going when the form changes, and the script's parsing, bounds and
// commands (those that spend or list only ask the player).
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/time/time.hpp"
#include "market/act.hpp"
#include "market/plugin.hpp"
#include "market/systems.hpp"
#include "net/net.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/market/logged.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/windows/windows.hpp"

namespace {

// One of the hero's listings with only its id and role set.
market::MineRow mine_row(std::uint32_t id, std::uint8_t role = 0) {
    market::MineRow r;
    r.id = id;
    r.role = role;
    return r;
}

using market::Req;
using support::item;

// Runs the market's functions without an App: act() bundles the members afresh for each call, so
// what a call changes stays in the fixture for the next one and for the test to look at. The
// network line is a loose one, whose packets sent() reads back.
struct SellDesk : ::testing::Test {
    market::Market m;
    ui::Fields fields;
    ui::Asks asks;
    inventory::Inventory inv;
    windows::Open open;
    net::Net::Loose line = net::Net::loose();
    float timer = 0;
    market::Act act() { return market::Act{m, fields, asks, inv, open, line.net.get(), nullptr, "50x", nullptr, {}, {}}; }
    void SetUp() override {
        line.in_world->store(true);
        m.open = true;
        m.days = 7;
        m.rules.max_price = 1'000'000;
    }
    std::vector<market::Bytes> sent() {
        // try_recv takes the packets out, so each call gives just the frames sent since the one
        // before, and an empty result covers every step made in between.
        std::vector<market::Bytes> out;
        while (auto p = line.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    void check() {
        auto a = act();
        market::check_price(a);
    }
    bool drop(float left, float right, float x, float y) {
        auto a = act();
        return market::drop_on_slot(a, left, right, false, x, y);
    }
    void step(std::string_view s) {
        auto a = act();
        market::dev_step(a, s, timer);
    }
    std::string field(std::string_view f) const { return std::string(fields.get(market::WINDOW, f)); }
};

TEST_F(SellDesk, TheSellSlotStandsWhereItIsDrawnAndTakesOnlyBagItems) {
    EXPECT_EQ(market::sell_slot_rect(100, 500, false), (std::array<float, 4>{150, 70, 230, 154}));
    EXPECT_EQ(market::sell_slot_rect(100, 290, true), (std::array<float, 4>{155, 70, 235, 134}));
    // The slot drawn from 150, 70 takes a drop up to 12 outside it: 138, 58 is still in, 137.5 is
    // out. The first number of Held is where the item comes from (2 is the vault), the second its
    // slot; slot 3 is worn, 14 lies in the bag.
    const struct {
        const char* what;
        std::optional<windows::Held> held;
        float x, y;
        bool takes;
    } cases[] = {
        {"inside", windows::Held{0, 14}, 160, 100, true},
        {"on the grown edge", windows::Held{0, 14}, 138, 58, true},
        {"just outside", windows::Held{0, 14}, 137.5f, 100, false},
        {"nothing carried", std::nullopt, 160, 100, false},
        {"a worn item", windows::Held{0, 3}, 160, 100, false},
        {"from the vault", windows::Held{2, 14}, 160, 100, false},
    };
    for (const auto& c : cases) {
        m.sell_slot.reset();
        open.held = c.held;
        fields.set(market::WINDOW, "price", "77");
        EXPECT_EQ(drop(100, 500, c.x, c.y), c.takes) << c.what;
        EXPECT_EQ(m.sell_slot.has_value(), c.takes) << c.what;
        EXPECT_EQ(open.held.has_value(), !c.takes && c.held) << c.what << ": the carry ends only when taken";
        EXPECT_EQ(field("price"), c.takes ? "" : "77") << c.what;
    }
}

TEST_F(SellDesk, ThePriceCheckAsksOncePerItemAndDropsWhatIsGone) {
    inv.items = {{14, item(14, 3, 0, 20)}, {15, item(14, 3, 0, 20)}};
    m.sell_slot = 14;
    check();
    EXPECT_EQ(sent(), (std::vector<market::Bytes>{{0xC1, 0x0C, 0x7C, 0x08, 14, 3, 0, 0, 0, 0, 0, 0xC8}}));
    EXPECT_EQ(m.sell_key, market::lot_key(item(14, 3, 0, 20)));
    check();
    EXPECT_TRUE(sent().empty()) << "the same item";

    // Dropped again: the form empties, no new check.
    open.held = windows::Held{0, 15};
    ASSERT_TRUE(drop(100, 500, 160, 100));
    EXPECT_EQ(field("qty_sell"), "1");
    check();
    EXPECT_TRUE(sent().empty()) << "an alike item is the same check";

    // Planted as if an answer had come, to show that an emptied slot drops the old prices along
    // with the check. The form still points to slot 15, whose item is erased next.
    m.price_rows = market::PriceRows{1, {}};
    m.lowest = 5;
    inv.items.erase(15);
    check();
    EXPECT_FALSE(m.checked);
    EXPECT_FALSE(m.price_rows);
    EXPECT_FALSE(m.lowest);
    EXPECT_TRUE(sent().empty()) << "no item: nothing asked";

    line.in_world->store(false);
    // Level 2 makes another lot key, so a new check is due while the line is off. It counts as
    // made although no frame goes out; the last sent() covers both calls, so coming back to the
    // line does not send it late.
    inv.items[15] = item(14, 3, 2, 20);
    check();
    EXPECT_TRUE(m.checked) << "a check without the line is not repeated";
    line.in_world->store(true);
    check();
    EXPECT_TRUE(sent().empty());
}

TEST_F(SellDesk, TheLowestPriceFillsOnlyAnEmptyField) {
    inv.items = {{14, item(14, 3, 0, 20)}};
    m.sell_slot = 14;
    check();
    m.lowest = 42;
    fields.set(market::WINDOW, "price", "  ");
    check();
    EXPECT_EQ(field("price"), "42");
    // The answer is used up even when the field is full. Were it kept, 7 would land in the field
    // at the first check after the player emptied it.
    m.lowest = 7;
    check();
    EXPECT_EQ(field("price"), "42") << "what is in the field stays";
    EXPECT_FALSE(m.lowest);
}

struct Form : ::testing::Test {
    engine::App app;
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.init_resource<ui::Fields>();
        app.add_systems(engine::app::Update, market::form);
        app.init_resource<market::Market>();
    }
    market::Market& m() { return *app.world().resource_mut<market::Market>(); }
    ui::Fields& fields() { return *app.world().resource_mut<ui::Fields>(); }
};

TEST_F(Form, TheStatusGoesWhenTheFormChangesButNotWhileAQueueRuns) {
    m().status = "Type a price in Kessa Gold.";
    app.update();
    app.update();
    EXPECT_TRUE(m().status) << "unchanged form";
    m().queue = {Req::Zen{}};
    fields().set(market::WINDOW, "price", "10");
    app.update();
    EXPECT_TRUE(m().status) << "a queue runs";
    // The price typed during the queue was taken in although it cleared nothing; otherwise the
    // first update after the queue would see it as a change and the status would go.
    m().queue.clear();
    app.update();
    fields().set(market::WINDOW, "price", " 10 ");
    app.update();
    EXPECT_TRUE(m().status) << "the trimmed price is the same";
    m().days = 3;
    app.update();
    EXPECT_FALSE(m().status);
}

TEST_F(SellDesk, TheScriptIsItsTrimmedStepsLastFirst) {
    // The text splits into five pieces, of which the two empty ones are dropped. Trimming touches
    // the ends alone, so "open: 2" keeps its inner space. With the order turned round, the next
    // step to run stands at the back of the vector.
    EXPECT_EQ(market::dev_script(" tab:sell ;;open: 2 ; wait ;"), (std::vector<std::string>{"wait", "open: 2", "tab:sell"}));
    EXPECT_TRUE(market::dev_script(" ; ").empty());
}

TEST_F(SellDesk, ScriptStepsKeepTheirNumbersInBounds) {
    // The numbers are bounded in different ways: cat:40 stops at 16, the last of the 17 chips,
    // while ksort:4 comes round to 4 % 3 = 1. A cat with no number or an unreadable one gives 1.
    // The timer is the pause in seconds before the next step: 1.5 by default, 2 for a bare wait,
    // or the number given to wait.
    const struct {
        const char* step;
        std::size_t category;
        std::uint8_t sort, kinds_order;
        float timer;
    } cases[] = {
        {"sort:8", 0, 2, 0, 1.5f}, {"cat:40", 16, 0, 0, 1.5f}, {"cat", 1, 0, 0, 1.5f},   {"cat:x", 1, 0, 0, 1.5f},
        {"ksort:4", 0, 0, 1, 1.5f}, {"wait:5", 0, 0, 0, 5},    {"wait", 0, 0, 0, 2},      {"sort:99999999999", 0, 0, 0, 1.5f},
    };
    for (const auto& c : cases) {
        m.category = 0;
        m.sort = 0;
        m.kinds_order = 0;
        step(c.step);
        EXPECT_EQ(m.category, c.category) << c.step;
        EXPECT_EQ(m.sort, c.sort) << c.step;
        EXPECT_EQ(m.kinds_order, c.kinds_order) << c.step;
        EXPECT_EQ(timer, c.timer) << c.step;
    }
}

TEST_F(SellDesk, ScriptWithdrawTakesTheNthOnSaleOrOnlySaysThereIsNone) {
    m.mine = {mine_row(1, 1), mine_row(2, 0), mine_row(3, 0), mine_row(4, 0)};
    // The number counts from 0 among the rows with role 0, which are 2, 3 and 4, so 1 means
    // listing 3; the row with role 1 is passed over.
    step("withdraw:1");
    EXPECT_EQ(m.singles, (std::deque<Req>{Req::Withdraw{3}}));
    EXPECT_TRUE(m.dev_wait);
    EXPECT_EQ(m.tab, market::Tab::Mine);
    m.singles.clear();
    m.mine = {mine_row(1, 1)};
    support::LogCapture log;
    step("withdraw");
    EXPECT_TRUE(m.singles.empty());
    EXPECT_TRUE(log.has(logged::market::DEV_NOTHING));
    step("fly:away");
    EXPECT_TRUE(log.has(logged::market::DEV_UNKNOWN));
}

TEST_F(SellDesk, ScriptStepsThatSpendOrListAskThePlayerFirst) {
    inv.items = {{12, item(14, 3, 0, 20)}};
    m.rules.min_price = 1;
    m.kind = market::Kind{14, 3};
    market::Row r;
    r.id = 9;
    r.price = 30;
    r.item = item(14, 3, 0, 20);
    m.listings = {r};
    m.picked = 9;
    for (const char* s : {"buy:1", "buyq:1", "list:12:7:40", "stall"}) step(s);
    std::vector<std::string_view> askers;
    for (const ui::Ask& a : asks.queue) askers.push_back(a.asker);
    EXPECT_EQ(askers, (std::vector<std::string_view>{market::ASK_BUY, market::ASK_BUY_QTY, market::ASK_LIST}))
        << "the store had nothing priced in Kessa Gold";
    EXPECT_TRUE(m.singles.empty());
    EXPECT_TRUE(m.queue.empty());
    EXPECT_TRUE(sent().empty()) << "nothing spent or listed without a yes";
    EXPECT_EQ(asks.queue.front().code, 9u);
}

TEST_F(SellDesk, ScriptStepsWaitForAnOpenIdleMarketAndNoQuestion) {
    m.dev_steps = {"zen"};
    EXPECT_TRUE(market::dev_ready(m, asks, 0));
    // The conditions are broken one at a time and put right before the next, so each refusal has
    // one cause.
    EXPECT_FALSE(market::dev_ready(m, asks, 0.1f));
    m.busy = true;
    EXPECT_FALSE(market::dev_ready(m, asks, 0));
    m.busy = false;
    m.queue = {Req::Zen{}};
    EXPECT_FALSE(market::dev_ready(m, asks, 0));
    m.queue.clear();
    asks.ask(market::ASK_LIST, 5, "List?");
    EXPECT_FALSE(market::dev_ready(m, asks, 0));
    asks.queue.clear();
    m.open = false;
    EXPECT_FALSE(market::dev_ready(m, asks, 0));
}

TEST(MarketScript, StepsRunInOrderAtLeastTheGapApart) {
    ::setenv("VORN_MARKET", "ksort:1 ; ;cats; ksort:2", 1);
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    // Each update moves time by 100 ms, so the 1.5 second gap after a step is 15 frames.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
    app.init_state<login::Screen>();
    app.add_plugins(market::MarketPlugin{});
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    ::unsetenv("VORN_MARKET");
    auto& m = *app.world().resource_mut<market::Market>();
    // The script was read by the first update, so the variable can be unset before it reaches
    // other tests. No step has run yet, because the market is still shut.
    EXPECT_EQ(m.dev_steps.size(), 3u);
    m.open = true;
    auto& open = *app.world().resource_mut<windows::Open>();
    // A market whose window is gone is closed and its state emptied, so the test docks a window
    // and names a clerk to talk to before the frames run.
    windows::Shop shop;
    shop.name = "market";
    open.dock(shop);
    open.npc = windows::Npc{"Market Clerk", 1, 2};
    std::vector<std::pair<int, std::size_t>> ran;  // frame, steps left
    for (int frame = 0; frame < 60; ++frame) {
        const std::size_t before = app.world().resource<market::Market>().dev_steps.size();
        app.update();
        const std::size_t after = app.world().resource<market::Market>().dev_steps.size();
        // A frame adds one entry however many steps it runs, so two steps in one frame would leave
        // fewer than three entries and fail the size check.
        if (after != before) ran.emplace_back(frame, after);
    }
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_GE(ran[1].first - ran[0].first, 15);
    EXPECT_GE(ran[2].first - ran[1].first, 15);
    const auto& done = app.world().resource<market::Market>();
    // ksort:1 and ksort:2 both set this, so 2 shows that the steps ran in the order written;
    // backwards it would end at 1.
    EXPECT_EQ(done.kinds_order, 2);
    EXPECT_TRUE(done.cats_open);
}

}  // namespace
