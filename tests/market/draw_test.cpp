// The market window's drawing kit and frame: its tables as written, the text helpers' cuts,
// times, prices and sort arrows, the column split, where the window stands, and the drawn
// window in the toolkit's headless app (its tabs, its footer, a redraw for zen alone, nothing
// once it closes).
#include <gtest/gtest.h>

#include "engine/base/text.hpp"

#include "engine/ui/components.hpp"
#include "market/plugin.hpp"
#include "market/systems.hpp"
#include "market/window.hpp"
#include "support/digest/digest.hpp"
#include "tests/market/logged.hpp"
#include "tests/ui/toolkit.hpp"
#include "ui/text.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/grids.hpp"

namespace {

// Each table is folded row by row into one digest and compared with a stored string, so a
// deliberate change to a colour, a metric or a name colour has to come with a new string here.
TEST(MarketDrawTables, ColoursMetricsAndNameColoursAreTheTables) {
    support::TableDigest named;
    for (const market::Named& c : market::COLOURS) named.row(c.name, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
    EXPECT_TRUE(named.check("558375458fbeaa2e"));
    support::TableDigest metrics;
    for (const market::Metrics& m : market::METRICS) metrics.row(m.pitch, m.first_row, m.rows, m.chip, m.field, m.head);
    EXPECT_TRUE(metrics.check("7e706fae3fdcf7a3"));
    support::TableDigest names;
    for (std::size_t i = 0; i < market::NAME_COLOURS.size(); ++i)
        names.row(i, market::NAME_COLOURS[i][0], market::NAME_COLOURS[i][1], market::NAME_COLOURS[i][2]);
    EXPECT_TRUE(names.check("6978925ac64f1624"));
}

// Times are cut down to the largest whole unit, with one minute as the floor: 0 s still reads 1m,
// 119 s is 1m and not 2m, and 4,000,000,000 s / 86,400 gives 46296 whole days.
TEST(MarketDrawText, EndsAndSortArrows) {
    const std::pair<std::uint32_t, const char*> times[] = {{0, "1m"},     {59, "1m"},    {119, "1m"}, {3599, "59m"},
                                                           {3600, "1h"},  {86399, "23h"}, {86400, "1d"}, {4'000'000'000u, "46296d"}};
    for (const auto& [s, want] : times) EXPECT_EQ(market::ends(s), want) << s;
    // One sort number carries both column and direction: half of it, rounded down, is the column,
    // and an odd number means falling. So 3 is column 1 falling, 2 is column 1 rising, and 4
    // belongs to column 2, which leaves column 1 without an arrow.
    struct Case {
        std::uint8_t column, sort;
        const char* want;
    };
    for (const Case& c : {Case{1, 3, "Level \u25BC"}, Case{1, 2, "Level \u25B2"}, Case{1, 4, "Level"}, Case{0, 0, "Level \u25B2"}})
        EXPECT_EQ(market::header("Level", c.column, c.sort), c.want) << int(c.column) << " " << int(c.sort);
}

// The first argument picks the currency. From 3 up to the 200 tried here the amount is dropped and
// the text asks for contact, so an unlisted currency number still gives a usable label.
TEST(MarketDrawText, PricesAndTheWalletSentence) {
    EXPECT_EQ(market::short_price(0, 1234567), "1,234,567 KG");
    EXPECT_EQ(market::short_price(1, 5), "5 zen");
    EXPECT_EQ(market::short_price(2, 1000), "1,000 Bless");
    EXPECT_EQ(market::short_price(3, 99), "Contact me");
    EXPECT_EQ(market::short_price(200, 99), "Contact me");
    // The arguments are the gold owned, the part of it that can be spent now, and the cost. The
    // spendable part is checked first: 900 is over 800, so the limit is named although 1,000 are
    // owned.
    EXPECT_EQ(market::after(1000, 800, 900), "You can spend 800 Kessa Gold now.");
    EXPECT_EQ(market::after(1000, 1000, 250), "You will have 750 Kessa Gold left.");
    // The cost of 300 passes the spendable check but exceeds the 100 owned; the rest stops at 0,
    // where an unsigned 100 - 300 would wrap to a huge number.
    EXPECT_EQ(market::after(100, 4'000'000'000u, 300), "You will have 0 Kessa Gold left.");
    // Cut to 32 bits, 5,000,000,000 would become 705,032,704 and pass as affordable, so the cost
    // has to stay 64 bits wide up to the comparison.
    EXPECT_EQ(market::after(4'000'000'000u, 4'000'000'000u, 5'000'000'000ull), "You can spend 4,000,000,000 Kessa Gold now.")
        << "a cost past 32 bits is not wrapped";
}

TEST(MarketDrawText, ColumnsSplitFromTheRight) {
    using C = market::Columns;
    // The arguments are the fixed widths, how many of them count, and the left and right edges.
    // The first column takes what is left: 300 - 40 - 60 = 200, so it runs from 100 to 200.
    EXPECT_EQ(market::columns({60, 40, 0, 0}, 2, 100, 300), (C{{100, 100}, {200, 60}, {260, 40}}));
    EXPECT_EQ(market::columns({100, 34, 56, 50}, 4, 12, 400), (C{{12, 148}, {160, 100}, {260, 34}, {294, 56}, {350, 50}}));
    // With a count of 2 the two 9s are ignored. The 0 column keeps its place in the result, at 38
    // with no width, so the indexes of the columns after it don't shift.
    EXPECT_EQ(market::columns({0, 62, 9, 9}, 2, 10, 100), (C{{10, 28}, {38, 0}, {38, 62}})) << "a 0 column is hidden";
}

TEST(MarketDrawPlace, TheColumnsOrThePanelDecide) {
    // The cases build on one another in the same Open: nothing docked, then the shop docked among
    // the columns, then two panels, then two panels whose panes leave the market out.
    windows::Open open;
    EXPECT_FALSE(market::place(open)) << "no NPC window";
    windows::Shop shop;
    shop.name = "market";
    open.dock(shop);
    const auto cols = market::place(open);
    ASSERT_TRUE(cols);
    EXPECT_EQ(*cols, (market::Place{70, 450, false})) << "beside the bag, widened into the column left of it";
    // With two panels the left and right edges come straight from the panel's rectangle (12 and
    // 310), and the last value of the place turns true to tell the panel from the columns.
    open.opt = windows::TwoPanel{{windows::Rect{12, 30, 310, 420}, windows::Rect{330, 30, 628, 420}}, {4, 4}, 36};
    EXPECT_EQ(market::place(open), (market::Place{12, 310, true}));
    open.panes = {windows::Pane::of(windows::Pane::Kind::Equip), windows::Pane::of(windows::Pane::Kind::Bag)};
    EXPECT_FALSE(market::place(open)) << "no panel shows the market";
}

// The count is added once there is something to count; an empty list gives the bare label, with no
// "(0)".
TEST(MarketDrawPlace, TabLabelsCountMyListings) {
    market::Market m;
    EXPECT_EQ(market::tab_labels(m), (std::vector<std::string>{"Buy", "Sell", "My Listings"}));
    m.mine.resize(3);
    EXPECT_EQ(market::tab_labels(m)[2], "My Listings (3)");
}

// [SECTION] The drawn window

class MarketWindow : public toolkit_test::Toolkit {
protected:
    // Leaves the market window open and drawn for each test. The plugin goes in and runs a frame
    // first, so that the market's resources exist before the clerk is set and the rules message
    // arrives.
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_exit_00.OZT", 36, 58, 200, 0, 1}});
        // The guard keeps an inventory that is already there from being initialised a second time.
        if (!w().has_resource<inventory::Inventory>()) app.init_resource<inventory::Inventory>();
        app.add_plugins(market::MarketPlugin{});
        frame();
        w().resource_mut<windows::Open>()->npc = windows::Npc{"Market Clerk", 140, 120};
        // The rules go in as a raw network event, so the client's own message handling opens the
        // window. The length written in the bytes, 52, has to agree with the size they are padded
        // to.
        market::Bytes rules{0xC2, 0, 52, 0x7C, 0x00};
        rules.resize(52);
        w().write_message(online::NetEvent{net::Event{net::Event::Raw{rules}}});
        frame(2);
    }
    // Access is mutable and counts as a change to the market, even for a plain read. Don't call it
    // between frames when a test needs the market to stay untouched.
    market::Market& m() { return *w().resource_mut<market::Market>(); }
    // Collects the buttons with their rectangles, kept to the market by the part's id, since
    // buttons of other windows can match the same query. The copies describe the last frame and go
    // stale after a redraw.
    std::vector<std::pair<market::Btn, hud::Virt>> buttons() {
        std::vector<std::pair<market::Btn, hud::Virt>> out;
        for (auto [b, v, part] : w().query<const market::Btn, const hud::Virt, const ui::Part>())
            if (part.id == market::WINDOW) out.emplace_back(b, v);
        return out;
    }
    // Every text drawn (the window's and its buttons' labels).
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& t : w().query<const engine::ui::Text>()) out.push_back(t.text);
        return out;
    }
    // Compares whole strings, not parts of them: "Price" is not found in "Price each". Text with a
    // varying start or end needs its own search over texts().
    bool shows(std::string_view text) {
        const auto all = texts();
        return std::ranges::find(all, text) != all.end();
    }
    // Sets the field's content directly, without key presses. The page takes it up when the next
    // frame runs, so call frame() before checking.
    void field(std::string_view id, std::string_view text) {
        w().resource_mut<ui::Fields>()->set(market::WINDOW, id, std::string(text));
    }
    // The comparison covers the button's payload too, so Collect{1} and Collect{2} are different
    // buttons. An empty result means that the button is not drawn.
    std::optional<hud::Virt> button(const market::Btn& want) {
        for (const auto& [b, v] : buttons())
            if (b == want) return v;
        return std::nullopt;
    }
};

TEST_F(MarketWindow, TabsStandCentredOverTheFrameWithTheCurrentOneInGold) {
    ASSERT_TRUE(m().open);
    ASSERT_TRUE(w().has_resource<market::Art>()) << "made by the first frame of play";
    ASSERT_FALSE(nodes_of(market::WINDOW).empty());
    // 380 wide at x 70: tabs of 96, 4 apart, centred.
    const float xs[] = {112, 212, 312};
    // Three tabs and two gaps take 3 * 96 + 2 * 4 = 296; half of the remaining 84 is 42, and 70 +
    // 42 gives the first tab's 112. Each next one starts 100 further on.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto at = button(market::Btn{market::BtnKinds::Tab{market::Tab(i)}});
        ASSERT_TRUE(at) << i;
        EXPECT_FLOAT_EQ(at->left, xs[i]);
        EXPECT_FLOAT_EQ(at->width(), 96);
        EXPECT_FLOAT_EQ(at->top, 34);
    }
    // The gold quad reaches one unit past the tab's button, whose edges are left 112, top 34 and
    // right 208, so it is searched for by its own rectangle and colour.
    bool gold = false;
    for (auto [e, bg, v, part] : w().query<engine::ecs::Entity, const engine::ui::BackgroundColor, const hud::Virt, const ui::Part>())
        gold = gold || (part.id == market::WINDOW && v == hud::Virt{111, 33, 209, 64} && bg.color == market::GOLD);
    EXPECT_TRUE(gold) << "the Buy tab's gold quad";
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Close{}}));
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::WebMarket{}}));
}

TEST_F(MarketWindow, ZenAloneRedrawsAndClosingRemovesTheWindow) {
    // The nodes are compared as entities: the same ones mean that the window was left alone,
    // different ones that it was built again, even where it would look the same.
    const auto before = nodes_of(market::WINDOW);
    frame(2);
    EXPECT_EQ(nodes_of(market::WINDOW), before) << "nothing changed, nothing drawn";
    // The zen is written without raising the change mark, so the redraw has to come from noticing
    // the new value. A check of the mark alone would leave the old sum on screen.
    w().resource_mut<hud::Stats>().bypass_change_detection().zen = 777;
    frame();
    EXPECT_NE(nodes_of(market::WINDOW), before);
    bool wallet = false;
    for (auto [t, part] : w().query<const engine::ui::Text, const ui::Part>())
        wallet = wallet || (part.id == market::WINDOW && t.text == "0 Kessa Gold \u00B7 777 zen");
    EXPECT_TRUE(wallet);

    m().mine.resize(2);
    frame();
    // The tab is found by its kind, not by its label, which now carries a count.
    const auto mine = button(market::Btn{market::BtnKinds::Tab{market::Tab::Mine}});
    ASSERT_TRUE(mine);
    // Dropping the shop from Open is what closes the window; its nodes must then go without any
    // message to the market.
    w().resource_mut<windows::Open>()->shop.reset();
    frame(2);
    EXPECT_TRUE(nodes_of(market::WINDOW).empty());
}

// [SECTION] The Sell and My Listings pages

items::Item kind(std::uint8_t g, std::uint16_t n, std::uint8_t durability = 0) {
    items::Item it;
    it.group = g;
    it.number = n;
    it.durability = durability;
    return it;
}

// The Sell tab with known rules. They are written after the base SetUp, because the rules message
// handled there would otherwise replace them.
struct SellPage : MarketWindow {
    void SetUp() override {
        MarketWindow::SetUp();
        m().tab = market::Tab::Sell;
        // One fee for each listing length on offer, in the order 1, 3 and 7 days. The tests expect
        // 5,000 zen without picking a length, so the page starts on the longest.
        m().rules.fees = {1000, 2500, 5000};
        m().rules.cut = 5;
        m().rules.min_cut = 1;
        m().rules.hold_days = 7;
    }
};

// From a price of 100 the 5% cut takes 5 and leaves 95. The fee is in zen and stays out of that
// sum.
TEST_F(SellPage, OneItemIsPricedAloneWithItsFeesAndDays) {
    // Slot 12 is the first cell of the bag, and sell_slot names the item by the same slot number.
    w().resource_mut<inventory::Inventory>()->items[12] = kind(14, 3, 20);
    m().sell_slot = 12;
    field("price", "100");
    frame();
    EXPECT_TRUE(shows("Price"));
    EXPECT_FALSE(shows("Price each")) << "no quantity row for a single item";
    for (const char* t : {"Listing fee", "5,000 zen", "Cut 5%", "5 KG", "You receive", "95 KG", "Paid", "to your wallet in 7 days",
                          "1 day", "3 days", "7 days", "List it", "Kessa Gold"})
        EXPECT_TRUE(shows(t)) << t;
    for (std::uint8_t d : {1, 3, 7}) EXPECT_TRUE(button(market::Btn{market::BtnKinds::Days{d}})) << int(d);
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Lift{}}));
    EXPECT_TRUE(shows("0 on sale now at +0")) << "the side list of a wide window";
}

// Alike items in other slots count towards the quantity. 3 * 4,000,000,000 is 12,000,000,000, the
// cut 600,000,000 and the rest 11,400,000,000, all but the cut past 32 bits. The fee stays at
// 5,000 because three items go as one lot.
TEST_F(SellPage, ThreeAlikeGoAsOneLotAndTheSumsDoNotWrap) {
    auto& bag = w().resource_mut<inventory::Inventory>()->items;
    for (std::uint8_t s : {12, 13, 14}) bag[s] = kind(14, 13, 1);
    m().sell_slot = 12;
    field("qty_sell", "3");
    field("price", "4000000000");
    frame();
    for (const char* t : {"Quantity (3 in your bag)", "Price each", "Listing fee, one lot", "5,000 zen", "600,000,000 KG",
                          "11,400,000,000 KG", "List 3"})
        EXPECT_TRUE(shows(t)) << t;
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::SellQty{-1}}));
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::SellMax{}}));
}

// The cut and the sum received depend on the price and fall back to a dash, hence exactly two. The
// fee depends on the days alone and can still be shown.
TEST_F(SellPage, AnUnreadablePriceShowsDashesButTheFee) {
    w().resource_mut<inventory::Inventory>()->items[12] = kind(14, 3, 20);
    m().sell_slot = 12;
    field("price", "lots");
    frame();
    EXPECT_TRUE(shows("5,000 zen"));
    const auto all = texts();
    EXPECT_EQ(std::ranges::count(all, std::string("-")), 2);
}

TEST_F(SellPage, WithoutAnItemTheStallCanBeListedAndANarrowWindowHasNoSideList) {
    m().my_gold = {{12, 5}, {13, 6}};
    frame();
    EXPECT_TRUE(shows("No item yet"));
    EXPECT_TRUE(shows("List my 2 showcase items"));
    EXPECT_TRUE(shows("What it sells for now shows here"));
    EXPECT_TRUE(shows("Drop an item on the slot."));
    // Moves the market into a panel 310 - 12 = 298 wide, against 380 before. The page itself
    // stays; the side list is dropped for want of room.
    w().resource_mut<windows::Open>()->opt =
        windows::TwoPanel{{windows::Rect{12, 30, 310, 420}, windows::Rect{330, 30, 628, 420}}, {4, 4}, 36};
    frame();
    EXPECT_TRUE(shows("No item yet"));
    EXPECT_FALSE(shows("What it sells for now shows here"));
}

// Covers one row in each state: role 0 is on sale, 1 unsold, 2 bought and 3 still being bought.
// "Collect all" counts roles 1 and 2, which makes 2 of the 4 rows.
TEST_F(MarketWindow, MyListingsShowStatesChipsAndCollectAll) {
    m().tab = market::Tab::Mine;
    market::MineRow row;
    row.item = kind(14, 13, 1);
    row.price = 30;
    row.ends = 7200;
    row.of = 5;
    row.left = 2;
    m().mine = {row};
    // The row is reused for the other roles, with one item of one, so the only "x5" on the page
    // comes from the first row.
    for (std::uint8_t role : {1, 2, 3}) {
        row.role = role;
        row.left = 1;
        row.of = 1;
        m().mine.push_back(row);
    }
    frame();
    for (const char* t : {"My Listings (4)", "2 left \u00B7 on sale", "2h", "Unsold \u00B7 collect", "Bought \u00B7 collect",
                          "Being bought", "30 KG", "Collect all (2)"})
        EXPECT_TRUE(shows(t)) << t;
    const auto all = texts();
    EXPECT_TRUE(std::ranges::any_of(all, [](const std::string& t) { return t.ends_with(" x5"); })) << "listed 5";
    // The number in a chip's button is the row's index in the list, not the listing's id.
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Withdraw{0}}));
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Collect{1}}));
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Collect{2}}));
    EXPECT_FALSE(button(market::Btn{market::BtnKinds::Collect{3}})) << "being bought: no chip";

    m().mine.clear();
    frame();
    EXPECT_FALSE(button(market::Btn{market::BtnKinds::CollectAll{}}));
    EXPECT_TRUE(shows("Nothing of yours at the Clerk. Sell on the Sell tab."));
    // Waiting zen alone brings the button back. With no rows to collect the label has no count,
    // which the whole-string match confirms.
    m().rules.zen_waiting = 5000;
    frame();
    EXPECT_TRUE(shows("Collect all"));
}

// The row under a chip is a button of its own (a line to pick): the press must reach the chip.
TEST_F(MarketWindow, TheChipsOfMyListingsTakeTheirClicksOverTheirRows) {
    m().tab = market::Tab::Mine;
    market::MineRow row;
    row.item = kind(14, 13, 1);
    // The ids 5 and 6 differ from the row indexes 0 and 1, so the log shows that the click was
    // translated from the index to the right listing.
    row.id = 5;
    m().mine = {row};
    row.id = 6;
    row.role = 1;
    m().mine.push_back(row);
    frame();
    support::LogCapture log;
    for (const auto& [btn, verb, id] : {std::tuple{market::Btn{market::BtnKinds::Withdraw{0}}, "withdraw", 5},
                                        std::tuple{market::Btn{market::BtnKinds::Collect{1}}, "collect", 6}}) {
        // The chip is looked up again for each click, since the first click may have caused a
        // redraw.
        const auto at = button(btn);
        ASSERT_TRUE(at) << verb;
        click({(at->left + at->right) / 2, (at->top + at->bottom) / 2});
        EXPECT_TRUE(log.has(logged::market::SINGLE, verb, id)) << verb;
    }
}

// [SECTION] The Buy page

market::Row kind_row(std::uint8_t g, std::uint16_t n, std::uint16_t count, std::uint32_t price) {
    // For a row in the kinds view, count is how many are available and price the lowest one asked.
    market::Row r;
    r.item = kind(g, n);
    r.count = count;
    r.price = price;
    return r;
}

// An empty list gives its reason in three ways: a search without matches, a category with nothing
// in it, or no kinds at all. The last wins over the category, which is still 9 when the kinds are
// cleared.
TEST_F(MarketWindow, KindsViewListsKindsWithTheirHeadsAndSaysWhyItIsEmpty) {
    m().kinds = {kind_row(14, 13, 450, 30), kind_row(0, 5, 5, 120)};
    m().favourites = {{0, 5}};
    m().category = 1;  // All: the market opens on the favourites
    frame();
    for (const char* t : {"Item", "Available \u25BC", "Lowest", "450", "30 KG", "120 KG", "\u2665", "2 item kinds \u00B7 lowest prices \u00B7 the wheel scrolls",
                          "Search items", "Usable", "All", "Rings & Pendants"})
        EXPECT_TRUE(shows(t)) << t;
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Order{1}}));
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Category{16}}));
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Line{1}}));

    field("search", "zzz");
    frame();
    EXPECT_TRUE(shows("Nothing matches. Try fewer letters."));
    field("search", "");
    m().category = 9;  // Shields
    frame();
    EXPECT_TRUE(shows("Nothing here. Try All."));
    m().kinds.clear();
    frame();
    EXPECT_TRUE(shows("Nothing for sale here yet."));
}

// Gear is listed piece by piece, stacks by price. In this narrow list the level has no column of
// its own, so its arrow appears in the item's head; sort 3 is column 1, falling.
TEST_F(MarketWindow, KindViewOfGearSortsByItsHeadsAndOfStacksShowsSteps) {
    m().kind = market::Kind{0, 5};
    m().sort = 3;  // level, falling
    market::Row blade;
    blade.item = kind(0, 5, 40);
    blade.item.level = 7;
    blade.id = 1000;
    blade.price = 120;
    blade.ends = 90000;
    m().listings = {blade};
    m().total = 3;
    frame();
    // 208 px of list beside the buy box: no Options column.
    EXPECT_FALSE(shows("Options"));
    // A text passes if it merely starts with the wanted words, because some of these lines go on
    // after them.
    for (const char* t : {"Item \u00B7 Level \u25BC", "Ends", "Price", "1d", "120 KG",
                          "Pick a listing", "View on the web"})
        EXPECT_TRUE(shows(t) || std::ranges::any_of(texts(), [&](const std::string& s) { return s.starts_with(t); })) << t;
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Sort{1}}));
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::Back{}}));
    m().picked = 1000;
    frame();
    EXPECT_TRUE(shows("Buy for 120"));

    m().kind = market::Kind{14, 13};
    market::Row jewel;
    jewel.item = kind(14, 13, 1);
    m().listings.clear();
    // Two at 30 and one at 32: buying three takes the cheapest first, 30 + 30 + 32 = 92, and the
    // price reads as a range because the pieces differ.
    for (std::uint32_t i = 0; i < 3; ++i) {
        jewel.id = 2000 + i;
        jewel.price = i < 2 ? 30 : 32;
        m().listings.push_back(jewel);
    }
    field("qty", "3");
    frame();
    // Narrower than 220 px: the short heads.
    for (const char* t : {"Each \u25B2", "Qty", "30 KG \u2013 32 KG", "92 Kessa Gold", "Quantity", "Buy 30 KG \u2013 32 KG"})
        EXPECT_TRUE(shows(t)) << t;
    EXPECT_TRUE(button(market::Btn{market::BtnKinds::QtyMax{}}));
}

// [SECTION] Search and scrolling

TEST(MarketScroll, TheLargestScrollLeavesAWholePageShown) {
    // Fewer lines than a page must give 0; an unsigned 8 - 10 would wrap. Otherwise it is lines
    // less page: 25 - 10 = 15.
    EXPECT_EQ(market::scroll_most(8, 10), 0u);
    EXPECT_EQ(market::scroll_most(25, 10), 15u);
    EXPECT_EQ(market::scroll_most(25, 7), 18u);
}

// The typed text is trimmed and lower-cased before it is compared with the stored search. Only a
// real difference closes the open kind and scrolls to the top; added spaces leave the scroll at 3.
TEST_F(MarketWindow, SearchIsStoredTrimmedAndLowerCasedAndLeavesAnOpenKind) {
    m().kind = market::Kind{14, 13};
    m().scroll = 4;
    field("search", "  Jewel OF ");
    frame();
    EXPECT_EQ(m().search, "jewel of");
    EXPECT_FALSE(m().kind);
    EXPECT_EQ(m().scroll, 0u);
    m().scroll = 3;
    field("search", "jewel of  ");
    frame();
    EXPECT_EQ(m().scroll, 3u) << "the same search changes nothing";
}

// With 25 kinds and 10 lines to a page the largest scroll is 15. Half of it, 7.5, is cut to 7, and
// a fraction above 1 is held at 15.
TEST_F(MarketWindow, TheScrollBarsGripSetsTheScrollAsAFractionOfTheLargest) {
    m().category = 1;
    for (std::uint16_t i = 0; i < 25; ++i) m().kinds.push_back(kind_row(14, i, 1, 10 + i));
    frame();
    w().write_message(ui::ScrollTo{market::WINDOW, 0.5f});
    frame();
    EXPECT_EQ(m().scroll, 7u);
    w().write_message(ui::ScrollTo{market::WINDOW, 3.0f});
    frame();
    EXPECT_EQ(m().scroll, 15u) << "never past the last page";
}

// [SECTION] Item pictures and the tooltip

TEST(MarketTip, BoxWidthIsTheWidestLineInHelveticaPlusFour) {
    struct Case {
        const char* text;
        bool bold;
        float want;
    };
    const Case cases[] = {
        {"WWW", false, 28.32f + 4},
        {"\u00E9\u2665", false, 2 * 5.56f + 4},  // outside printable ASCII: 556/1000 em each
        {"", false, 4},
    };
    for (const Case& c : cases) {
        // The "i" line sets the least width of the box, so the expected value is the larger of the
        // two lines. For the empty text that is the "i" line's own width.
        const tooltip::Line lines[] = {{"i", false, {}}, {c.text, c.bold, {}}};
        EXPECT_NEAR(market::tip_width(lines), std::max(c.want, market::tip_width(std::span(lines, 1))), 1e-3) << c.text;
    }
}

TEST(MarketPictureEntries, OtherWindowsKeepTheirEntriesAndTheSellSlotGrowsByTwo) {
    // The market replaces its own entries, known by their source, and keeps the others in front.
    // The old sword under "market" therefore goes, while the same sword under "letter_show" stays.
    const items::Item jewel = kind(14, 13, 1), sword = kind(0, 5);
    const windows::Pictures::Entry other{sword, "letter_show", {1, 2, 3, 4}}, old{sword, "market", {9, 9, 9, 9}};
    market::OnScreen on;
    on.lines.push_back({jewel, {185, 103, 203, 121}, {184, 101, 428, 122}});
    // The slot's entry is made from the last rectangle, widened by 2 on each side: 120, 70, 200,
    // 154 becomes 118, 68, 202, 156. The zeros in the picture's place don't reach it.
    on.slot = market::Spot{jewel, {0, 0, 0, 0}, {120, 70, 200, 154}};
    const auto got = market::picture_entries({old, other}, on);
    EXPECT_EQ(got, (std::vector<windows::Pictures::Entry>{
                       other, {jewel, "market", {185, 103, 203, 121}}, {jewel, "market_slot", {118, 68, 202, 156}}}));
    // Without anything on screen the market's entries are still taken out, so closing the window
    // leaves no picture behind.
    EXPECT_EQ(market::picture_entries({old, other}, std::nullopt), std::vector<windows::Pictures::Entry>{other});
}

// Carries the change mark from a system, where it can be read, out to the test.
struct Seen {
    bool pictures_changed = false;
};

struct MarketPictures : MarketWindow {
    void SetUp() override {
        MarketWindow::SetUp();
        app.init_resource<Seen>();
        // Runs in the last stage, after the frame's drawing, and overwrites the value each frame:
        // a test sees the mark of the latest frame, not of any earlier one.
        app.add_systems(engine::app::Last, [](engine::ecs::Res<windows::Pictures> p, engine::ecs::ResMut<Seen> s) {
            s->pictures_changed = p.is_changed();
        });
        m().kinds = {kind_row(14, 13, 450, 30), kind_row(0, 5, 5, 120), kind_row(14, 14, 3, 9)};
        m().category = 1;
    }
    // The market uses two sources, one for its lines and one for the sell slot, and both have to
    // be collected.
    std::vector<windows::Pictures::Entry> market_entries() {
        std::vector<windows::Pictures::Entry> out;
        for (const auto& e : w().resource<windows::Pictures>().entries)
            if (e.source == market::WINDOW || e.source == market::SLOT_PICTURE) out.push_back(e);
        return out;
    }
    std::optional<engine::ecs::Entity> tip() {
        for (auto [e, t] : w().query<engine::ecs::Entity, const market::Tip>()) return e;
        return std::nullopt;
    }
    // A tooltip can exist and be hidden, so finding the entity is not enough; its display has to
    // be checked as well.
    bool tip_shown() { return tip() && get<engine::ui::Node>(*tip()).display != engine::ui::Display::None; }
    // Needs an existing tooltip, so check tip_shown() first. The entities returned show whether
    // the lines were rebuilt.
    std::vector<engine::ecs::Entity> tip_lines() {
        std::vector<engine::ecs::Entity> out;
        if (const auto* c = w().try_get<engine::ecs::Children>(*tip()))
            for (engine::ecs::Entity e : *c) out.push_back(e);
        return out;
    }
};

TEST_F(MarketPictures, ScrollingMovesEveryPictureUpALineAndLeavesOtherWindowsAlone) {
    const windows::Pictures::Entry other{kind(0, 1), "letter_show", {1, 2, 3, 4}};
    w().resource_mut<windows::Pictures>()->entries = {other};
    frame();
    const auto first = market_entries();
    ASSERT_EQ(first.size(), 3u);
    // Beside the category list (the window 70 to 450): the list runs from 184 to 428.
    EXPECT_EQ(first[0].rect, (windows::Rect{185, 103, 202, 121}));
    EXPECT_EQ(first[1].rect, (windows::Rect{185, 125, 202, 143}));
    EXPECT_EQ(w().resource<windows::Pictures>().entries.front(), other);

    // Lines are 22 apart, so after one step the second kind stands where the first stood, 125 - 22
    // = 103, and two of the three pictures remain.
    m().scroll = 1;
    frame();
    const auto scrolled = market_entries();
    ASSERT_EQ(scrolled.size(), 2u);
    EXPECT_EQ(scrolled[0].item, first[1].item);
    EXPECT_EQ(scrolled[0].rect.y0, first[1].rect.y0 - 22);
    EXPECT_EQ(w().resource<windows::Pictures>().entries.front(), other);

    frame(2);
    EXPECT_FALSE(w().resource<Seen>().pictures_changed) << "nothing changed, the list untouched";
    // The market counts as changed and is drawn again, but the picture list has to be compared
    // before it is written; writing equal entries would raise the mark for its readers.
    m().kinds_order = m().kinds_order;  // marked changed, same pictures
    frame();
    EXPECT_FALSE(w().resource<Seen>().pictures_changed);

    w().resource_mut<windows::Open>()->shop.reset();
    frame(2);
    EXPECT_TRUE(market_entries().empty());
    EXPECT_EQ(w().resource<windows::Pictures>().entries, std::vector<windows::Pictures::Entry>{other});
}

TEST_F(MarketPictures, TheSellSlotShowsItsItemCentredAndTheBuyBoxTheKinds) {
    auto& bag = w().resource_mut<inventory::Inventory>()->items;
    bag[12] = kind(14, 13, 1);
    m().tab = market::Tab::Sell;
    m().sell_slot = 12;
    frame();
    // The slot at 120..200 x 70..154; a one-cell jewel, 28 px, in its middle, the picture 2 px round the slot.
    EXPECT_EQ(market_entries(), (std::vector<windows::Pictures::Entry>{{kind(14, 13, 1), "market_slot", {118, 68, 202, 156}}}));
    // Works out the layout directly from the same state, for the item's own rectangle, which the
    // entry doesn't hold: the slot's middle is 160, 112, and 14 each way gives 146, 98, 174, 126.
    const auto on = market::on_screen({70, 450, false}, m(), w().resource<ui::Fields>(), w().resource<inventory::Inventory>());
    ASSERT_TRUE(on.slot);
    EXPECT_EQ(on.slot->picture, (windows::Rect{146, 98, 174, 126}));

    m().tab = market::Tab::Buy;
    m().kind = market::Kind{0, 5};
    frame();
    const auto box = market_entries();
    ASSERT_EQ(box.size(), 1u) << "no listings yet: the kind's own item in the buy box";
    EXPECT_EQ(box[0].item, market::kind_item({0, 5}));
    EXPECT_EQ(box[0].rect, (windows::Rect{289, 87, 415, 161}));
}

TEST_F(MarketPictures, TheTooltipFollowsTheHoveredItemAndIsBuiltOnlyWhenItChanges) {
    // The favourite moves the sword to the top line, ahead of the jewel with far more on sale, so
    // the name in the tooltip also proves the order.
    m().favourites = {{0, 5}};
    frame();
    pointer_at({200, 110});
    frame(2);
    ASSERT_TRUE(tip_shown());
    const auto lines = tip_lines();
    ASSERT_FALSE(lines.empty());
    bool named = false;
    // The text sits two levels down: the tooltip's children are its lines, and the text nodes are
    // children of those.
    for (engine::ecs::Entity e : lines)
        if (const auto* c = w().try_get<engine::ecs::Children>(e))
            for (engine::ecs::Entity t : *c)
                if (const auto* text = w().try_get<engine::ui::Text>(t)) named = named || text->text == market::list_name(kind(0, 5));
    EXPECT_TRUE(named) << "the favourite first";

    // Far to the right of the picture but still on the first line: the whole line counts as
    // hovered, and the lines must be the same entities. At 130 the pointer is on the second line,
    // 22 further down.
    pointer_at({400, 120});
    frame(2);
    EXPECT_EQ(tip_lines(), lines) << "the same line: not built again";
    pointer_at({400, 130});
    frame(2);
    ASSERT_TRUE(tip_shown());
    EXPECT_NE(tip_lines(), lines) << "the next line's item";

    pointer_out();
    frame(2);
    EXPECT_FALSE(tip_shown());
}

}  // namespace
