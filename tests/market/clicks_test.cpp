// The market window's clicks and confirmations on a small desk (market, fields, boxes, bag,
// windows and a loose line): the steppers and sort heads, the refusals of the sell form, the
// questions asked and what a "yes" queues, the store's list requests, collecting, whispers to
// store sellers and the close button.
#include <gtest/gtest.h>

#include <functional>

#include "endurance/endurance.hpp"
#include "market/act.hpp"
#include "market/systems.hpp"
#include "net/net.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/market/logged.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"

namespace {

// One of the hero's listings with only its id and role set.
market::MineRow mine_row(std::uint32_t id, std::uint8_t role = 0) {
    market::MineRow r;
    r.id = id;
    // CollectAll takes rows with role 1 or 2 and passes over 0 and 3, so the default row has
    // nothing to collect.
    r.role = role;
    return r;
}

using market::Btn;
using market::Req;
using market::Row;
using support::item;

Row listing(std::uint32_t id, std::uint32_t price, items::Item it) {
    Row r;
    r.id = id;
    r.price = price;
    r.item = it;
    r.ends = 3600;
    return r;
}

// Two of these with the same stack size share a lot key and can be sold as one lot. A stack of 5
// has another key than a stack of 20, which several tests use to split them.
items::Item potions(std::uint8_t stack = 20) { return item(14, 3, 0, stack); }
items::Item lucky_blade() {
    items::Item it = item(0, 5, 7, 40);
    // With no lot key each blade needs a listing of its own, and so pays a fee of its own.
    it.luck = true;  // options: no lot key
    return it;
}

// The state lives in the fixture's members and carries over from one press or answer to the next,
// so a test that acts twice must clear or replace what it does not want to see again.
struct Desk : ::testing::Test {
    market::Market m;
    ui::Fields fields;
    ui::Asks asks;
    inventory::Inventory inv;
    windows::Open open;
    net::Net::Loose line = net::Net::loose();
    // Built anew for each press or answer. Whatever the market puts into the Act itself, such as
    // whispers, goes with it, so a test that reads those has to keep one Act of its own.
    market::Act act() { return market::Act{m, fields, asks, inv, open, line.net.get(), nullptr, "50x", nullptr, {}, {}}; }
    void SetUp() override {
        line.in_world->store(true);
        m.open = true;
        m.days = 7;
        m.rules.min_price = 10;
        m.rules.max_price = 1'000'000;
        // Both amounts are 5000, the figure the buy question subtracts its total from.
        m.rules.gold = 5000;
        m.rules.may_spend = 5000;
        // One fee for each listing time, shortest first: 1 day costs 100 and 7 days cost 500 in
        // the tests below.
        m.rules.fees = {100, 250, 500};
    }
    void press(const Btn& b) {
        auto a = act();
        market::press(a, b);
    }
    // Answers a question whether or not it was asked before, so a test can skip the press. The
    // code carries what the question was about: the price for ASK_LIST, the quantity for
    // ASK_BUY_QTY, the listing's id for ASK_BUY.
    void yes(std::string_view asker, std::uint32_t code, bool yes = true) {
        auto a = act();
        market::answer(a, ui::Answer{asker, code, yes});
    }
    // Takes the waiting packets off the line, so a second call returns just what was sent since
    // the first.
    std::vector<market::Bytes> sent() {
        std::vector<market::Bytes> out;
        while (auto p = line.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    std::string field(std::string_view f) const { return std::string(fields.get(market::WINDOW, f)); }
    // The newest question. The queue must not be empty here, so tests assert its size first where
    // that is in doubt.
    const ui::Ask& asked() const { return asks.queue.back(); }
};

TEST_F(Desk, QuantitySteppersStayWithinTheirBounds) {
    // Three alike stacks in the bag are the upper bound for the sell quantity; the buy quantity is
    // bound by 999 instead.
    inv.items = {{12, potions()}, {13, potions()}, {14, potions()}};
    m.sell_slot = 12;
    // Text that is no number counts as 1 before the step, so "abc" plus one gives 2 and an empty
    // field minus one stays at 1. A number too large is cut first and stepped after: 5000 becomes
    // 999, then 998.
    const struct {
        const char* field;
        const char* before;
        Btn btn;
        const char* after;
    } cases[] = {
        {"qty", "", Btn{Btn::Qty{-1}}, "1"},           {"qty", "999", Btn{Btn::Qty{+1}}, "999"},
        {"qty", "abc", Btn{Btn::Qty{+1}}, "2"},        {"qty", "5000", Btn{Btn::Qty{-1}}, "998"},
        {"qty_sell", "3", Btn{Btn::SellQty{+1}}, "3"}, {"qty_sell", "", Btn{Btn::SellQty{+1}}, "2"},
        {"qty_sell", "2", Btn{Btn::SellQty{-1}}, "1"}, {"qty_sell", "1", Btn{Btn::SellMax{}}, "3"},
    };
    for (const auto& c : cases) {
        fields.set(market::WINDOW, c.field, c.before);
        press(c.btn);
        EXPECT_EQ(field(c.field), c.after) << c.field << " from " << c.before;
    }
}

TEST_F(Desk, SortHeadsFlipTheirColumnOrStartItsOrder) {
    // A column owns two orders, twice its number and the one after. A click on the column in use
    // swaps the two (3 is column 1, so it turns to 2); a click on another starts at its even order
    // (column 2 gives 4). Column 7 does not exist and is taken as the last, 2.
    const struct {
        std::uint8_t sort, column, want;
    } cases[] = {{3, 1, 2}, {3, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 2, 4}, {4, 2, 5}, {0, 7, 4}};
    for (const auto& c : cases) {
        m.sort = c.sort;
        // Not zero beforehand, so the check shows that a new order sends the list back to its top.
        m.scroll = 9;
        press(Btn{Btn::Sort{c.column}});
        EXPECT_EQ(m.sort, c.want) << int(c.sort) << " column " << int(c.column);
        EXPECT_EQ(m.scroll, 0u);
    }
}

TEST_F(Desk, AFavouriteTwiceLeavesTheListAsItWas) {
    m.kind = market::Kind{14, 13};
    m.favourites = {{0, 5}};
    press(Btn{Btn::Fav{}});
    // A new favourite goes to the end, and the list is written at each press, not when the market
    // closes.
    EXPECT_EQ(m.favourites, (std::vector<market::Kind>{{0, 5}, {14, 13}}));
    EXPECT_EQ(market::load_favourites(), m.favourites) << "written";
    press(Btn{Btn::Fav{}});
    EXPECT_EQ(m.favourites, (std::vector<market::Kind>{{0, 5}}));
    EXPECT_EQ(market::load_favourites(), m.favourites) << "written again";
}

TEST_F(Desk, TheSellFormRefusesInWordsAndSendsNothing) {
    inv.items = {{12, potions()}};
    // Slot 30 is chosen but empty in the bag, which must read the same as no choice. Spaces
    // between digits are accepted, so "1 000 001" fails for being one above the highest price and
    // not for its form.
    const struct {
        const char* what;
        std::optional<std::uint8_t> slot;
        const char* price;
        const char* status;
    } cases[] = {
        {"no item", std::nullopt, "50", "Drop an item from your bag on the slot first."},
        {"the item is gone", 30, "50", "Drop an item from your bag on the slot first."},
        {"no price", 12, "", "Type a price in Kessa Gold."},
        {"not a number", 12, "12a", "Type a price in Kessa Gold."},
        {"too low", 12, "5", "The price must be 10 to 1,000,000 Kessa Gold."},
        {"too high", 12, "1 000 001", "The price must be 10 to 1,000,000 Kessa Gold."},
    };
    for (const auto& c : cases) {
        m.sell_slot = c.slot;
        fields.set(market::WINDOW, "price", c.price);
        press(Btn{Btn::List{}});
        EXPECT_EQ(m.status, std::optional<std::string>(c.status)) << c.what;
        EXPECT_FALSE(m.status_ok) << c.what;
        EXPECT_TRUE(asks.queue.empty()) << c.what;
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(Desk, ListingAsksWithTheFeeOnceForALotAndPerItemOtherwise) {
    // Sixty alike stacks, ten more than a lot holds: the question must name 50 and a single fee of
    // 500, though the field says 60.
    for (std::uint8_t s = 12; s < 72; ++s) inv.items[s] = potions();
    m.sell_slot = 12;
    fields.set(market::WINDOW, "price", "1500");
    fields.set(market::WINDOW, "qty_sell", "60");
    press(Btn{Btn::List{}});
    ASSERT_EQ(asks.queue.size(), 1u);
    EXPECT_EQ(asked().asker, market::ASK_LIST);
    EXPECT_EQ(asked().code, 1500u);
    EXPECT_EQ(asked().text, "List 50 x Large Healing Potion as one lot for 1,500 Kessa Gold each for 7 days? It takes one slot. "
                            "The listing fee of 500 zen is not refunded.");

    // Now two blades without a lot key, with slot 12 still chosen: two listings at the 1 day fee
    // of 100 make 200, and the wording turns to the plural.
    inv.items = {{12, lucky_blade()}, {20, lucky_blade()}};
    fields.set(market::WINDOW, "qty_sell", "2");
    m.days = 1;
    press(Btn{Btn::List{}});
    const std::string& text = asked().text;
    EXPECT_NE(text.find("for 1,500 Kessa Gold each for 1 day? The listing fees of 200 zen are not refunded."), std::string::npos)
        << text;
}

TEST_F(Desk, AYesToTheListingQueuesOneListPerItemOrOneLot) {
    inv.items = {{12, lucky_blade()}, {13, lucky_blade()}, {20, lucky_blade()}, {40, lucky_blade()}, {41, potions()}};
    m.sell_slot = 13;
    fields.set(market::WINDOW, "qty_sell", "4");
    yes(market::ASK_LIST, 300);
    // The chosen slot goes first, then the others like it in slot order. The potions in 41 are no
    // match and stay out.
    EXPECT_EQ(m.queue, (std::deque<Req>{Req::List{13, 300}, Req::List{12, 300}, Req::List{20, 300}, Req::List{40, 300}}));
    ASSERT_TRUE(m.batch);
    EXPECT_EQ(m.batch->verb, "Listed");
    EXPECT_EQ(m.batch->total, 4u);

    inv.items = {{12, potions()}, {13, potions()}, {20, potions()}, {40, potions()}, {41, potions(5)}};
    // The four listings from the first yes are gone: a new answer replaces the queue instead of
    // adding to it. A lot is one request, so there is no batch to count either.
    yes(market::ASK_LIST, 300);
    EXPECT_EQ(m.queue, (std::deque<Req>{Req::Lot{{13, 12, 20, 40}, 300}})) << "the stack of 5 is another lot";
    EXPECT_FALSE(m.batch);

    // Emptied by hand, so that anything found afterwards could come only from the yes without a
    // chosen item.
    m.queue.clear();
    m.sell_slot.reset();
    yes(market::ASK_LIST, 300);
    EXPECT_TRUE(m.queue.empty()) << "no item on the slot";
}

TEST_F(Desk, BuyingTheCheapestSkipsTheHerosOwnAndWebRows) {
    m.kind = market::Kind{14, 3};
    for (std::uint32_t i = 0; i < 6; ++i) m.listings.push_back(listing(100 + i, 10 + i, potions()));
    // At price 1 this row is the cheapest of all, so it would be bought first if web rows were not
    // left out.
    Row web = listing(0, 1, potions());
    web.stall = true;
    m.listings.push_back(web);
    // The hero owns the two cheapest market rows, at 10 and 11, so buying has to start with 102 at
    // 12.
    m.mine = {mine_row(100), mine_row(101)};

    yes(market::ASK_BUY_QTY, 3);
    EXPECT_EQ(m.queue, (std::deque<Req>{Req::Buy{102, 12}, Req::Buy{103, 13}, Req::Buy{104, 14}}));
    ASSERT_TRUE(m.batch);
    EXPECT_EQ(m.batch->verb, "Bought");
    EXPECT_EQ(m.batch->total, 3u);

    yes(market::ASK_BUY_QTY, 50);
    // Four and not seven: the three buys of the answer before are replaced, and the 50 asked for
    // is cut to what others sell.
    EXPECT_EQ(m.queue.size(), 4u) << "only four are others'";
    EXPECT_EQ(m.batch->total, 4u);

    // Leaves 100 and 101, both the hero's, so the press must explain itself at once and ask
    // nothing.
    m.listings.resize(2);
    fields.set(market::WINDOW, "qty", "2");
    press(Btn{Btn::BuyQty{}});
    EXPECT_EQ(m.status, std::optional<std::string>("None of these are on sale but yours."));
    EXPECT_TRUE(asks.queue.empty());
}

TEST_F(Desk, TheQuantityQuestionNamesTheTotalAndTheWalletAfterIt) {
    m.kind = market::Kind{14, 3};
    for (std::uint32_t i = 0; i < 3; ++i) m.listings.push_back(listing(100 + i, 1000 + i, potions()));
    fields.set(market::WINDOW, "qty", "2");
    // The two cheapest cost 1000 + 1001 = 2001, and 5000 - 2001 leaves 2999.
    press(Btn{Btn::BuyQty{}});
    ASSERT_EQ(asks.queue.size(), 1u);
    EXPECT_EQ(asked().asker, market::ASK_BUY_QTY);
    EXPECT_EQ(asked().code, 2u);
    EXPECT_EQ(asked().text, "Buy 2 Large Healing Potion (stack of 20) for 2,001 Kessa Gold (the cheapest on sale)? You will have "
                            "2,999 Kessa Gold left.");
}

TEST_F(Desk, ASingleBuyGoesOnItsOwnAndOnlyForAListingStillThere) {
    m.listings = {listing(7, 40, lucky_blade())};
    m.queue = {Req::Collect{1}};
    // Already waiting in the batch queue, to show that a single buy neither joins nor replaces it.
    yes(market::ASK_BUY, 8);
    EXPECT_TRUE(m.singles.empty()) << "gone while the box was open";
    yes(market::ASK_BUY, 7);
    // The answer brings just the id 7; the price of 40 is looked up in the listings when the yes
    // arrives.
    EXPECT_EQ(m.singles, (std::deque<Req>{Req::Buy{7, 40}}));
    EXPECT_EQ(m.queue, (std::deque<Req>{Req::Collect{1}})) << "the batch stays as it was";
    yes(market::ASK_BUY, 7, false);
    EXPECT_EQ(m.singles.size(), 1u) << "a no changes nothing";
}

TEST_F(Desk, StoreItemsGoUniqueFirstThenAlikeOnesAsLots) {
    inv.items = {{12, potions()}, {13, lucky_blade()}, {14, potions()}, {15, potions()}, {16, potions()}};
    // Each pair is a slot and its price. Being alike is not enough for a lot, the price must match
    // too: slot 16 holds the same potions but costs 60, so it is left alone in its group and
    // becomes a plain listing.
    EXPECT_EQ(market::stall_reqs({{12, 50}, {13, 900}, {14, 50}, {15, 50}, {16, 60}}, inv),
              (std::vector<Req>{Req::List{13, 900}, Req::Lot{{12, 14, 15}, 50}, Req::List{16, 60}}));
    for (std::uint8_t s = 20; s < 80; ++s) inv.items[s] = potions();
    std::vector<std::pair<std::uint8_t, std::uint32_t>> many;
    for (std::uint8_t s = 20; s < 80; ++s) many.emplace_back(s, 5);
    const auto reqs = market::stall_reqs(many, inv);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(std::get<Req::Lot>(reqs[0]).slots.size(), 50u);
    EXPECT_EQ(std::get<Req::Lot>(reqs[1]).slots.size(), 10u);
    EXPECT_EQ(market::stall_reqs({{99, 5}}, inv), (std::vector<Req>{Req::List{99, 5}})) << "an empty slot is asked as it is";
}

// Alike store items go in lots of at most 50: exactly 50 is one lot, one more a listing of its
// own, two more a second lot; and a lot's frame never carries more than 50 slots.
TEST_F(Desk, StoreLotsHoldAtMostFiftyItems) {
    struct Case {
        std::size_t alike;
        std::vector<std::size_t> lots;  // the slots of each request; 1 for a listing of its own
    };
    const Case cases[] = {{50, {50}}, {51, {50, 1}}, {52, {50, 2}}, {100, {50, 50}}};
    for (const Case& c : cases) {
        inv.items.clear();
        std::vector<std::pair<std::uint8_t, std::uint32_t>> list;
        for (std::size_t i = 0; i < c.alike; ++i) {
            inv.items[std::uint8_t(12 + i)] = potions();
            list.emplace_back(std::uint8_t(12 + i), 70);
        }
        std::vector<std::size_t> got;
        for (const Req& r : market::stall_reqs(list, inv)) {
            if (const auto* lot = std::get_if<Req::Lot>(&r)) got.push_back(lot->slots.size());
            else got.push_back(std::holds_alternative<Req::List>(r) ? 1 : 0);
        }
        EXPECT_EQ(got, c.lots) << c.alike << " alike";
    }
    std::vector<std::uint8_t> slots;
    // Slots 12 to 62 are 51, one too many. The frame keeps the first fifty, so its last byte is 12
    // + 49 = 61.
    for (std::uint8_t s = 12; s < 63; ++s) slots.push_back(s);
    const market::Bytes f = market::req_frame(Req::Lot{slots, 70}, 7);
    ASSERT_GT(f.size(), 9u);
    EXPECT_EQ(f[9], 50) << "the count";
    EXPECT_EQ(f.back(), 61) << "the fiftieth slot ends the frame";
}

TEST_F(Desk, TheStoreQuestionListsThePricedItemsAndANoKeepsThem) {
    inv.items = {{12, potions()}, {13, lucky_blade()}};
    // Slot 30 has a price but nothing in the bag. The question counts the 2 items it can name,
    // while the yes makes a request for each of the 3 priced slots.
    m.my_gold = {{12, 50}, {13, 1200}, {30, 9}};
    m.other_priced = 1;
    press(Btn{Btn::Showcase{}});
    ASSERT_EQ(asks.queue.size(), 1u);
    EXPECT_EQ(asked().asker, market::ASK_STALL);
    EXPECT_NE(asked().text.find("List 2 showcase items at the Clerk for 7 days at your showcase prices: Large Healing Potion 50 KG, "),
              std::string::npos)
        << asked().text;
    EXPECT_NE(asked().text.find(" 1 priced in zen, Bless or Contact me"), std::string::npos) << asked().text;
    yes(market::ASK_STALL, 0, false);
    EXPECT_EQ(m.my_gold.size(), 3u);
    yes(market::ASK_STALL, 0);
    EXPECT_TRUE(m.my_gold.empty());
    EXPECT_EQ(m.queue.size(), 3u);
    EXPECT_EQ(m.batch->noun, "showcase listings");
}

TEST_F(Desk, CollectAllQueuesWhatWaitsOrSaysNothingDoes) {
    m.mine = {mine_row(1, 0), mine_row(2, 1), mine_row(3, 2), mine_row(4, 3)};
    // Waiting zen adds one request of its own after the rows, which makes the batch 3 with the
    // rows 2 and 3.
    m.rules.zen_waiting = 10;
    press(Btn{Btn::CollectAll{}});
    EXPECT_EQ(m.queue, (std::deque<Req>{Req::Collect{2}, Req::Collect{3}, Req::Zen{}}));
    EXPECT_EQ(m.batch, (market::Batch{"Collected", "of yours", 3, 0}));

    m.queue.clear();
    m.batch.reset();
    m.mine = {mine_row(1, 0)};
    m.rules.zen_waiting = 0;
    press(Btn{Btn::CollectAll{}});
    EXPECT_TRUE(m.queue.empty());
    EXPECT_EQ(m.status, std::optional<std::string>("Nothing waits for you at the Clerk."));
    // Having nothing to collect is an answer and not a refusal, unlike the sell form's messages.
    EXPECT_TRUE(m.status_ok);
}

TEST_F(Desk, LinesOpenKindsPickListingsAndWhisperOnlyToNames) {
    Row kind;
    kind.item = market::kind_item({14, 13});
    kind.count = 3;
    m.kinds = {kind};
    m.category = 1;  // All
    auto seller = [](std::string name) {
        Row r;
        r.item = item(14, 13);
        r.seller = std::move(name);
        r.stall = true;
        return r;
    };
    m.stall_rows = {seller("Brann"), seller("Evil/../name"), seller("Waytoolongname")};
    // One Act for all the presses, because the whispers gather in its social list.
    market::Act a = act();
    support::LogCapture log;
    market::press(a, Btn{Btn::Line{1}});
    market::press(a, Btn{Btn::Line{2}});
    market::press(a, Btn{Btn::Line{3}});
    ASSERT_EQ(a.social.size(), 1u) << "names from the front are checked first";
    EXPECT_TRUE(log.has(logged::market::NOT_A_NAME, "\"Evil/../name\""));
    EXPECT_EQ(std::get<social::SocialKinds::Whisper>(a.social[0]).name, "Brann");
    market::press(a, Btn{Btn::Line{99}});

    // Opening a kind keeps the place in the list of kinds in kinds_scroll, and the kind's own list
    // starts at the top.
    m.scroll = 4;
    market::press(a, Btn{Btn::Line{0}});
    EXPECT_EQ(m.kind, (market::Kind{14, 13}));
    EXPECT_EQ(m.kinds_scroll, 4u);
    EXPECT_EQ(m.scroll, 0u);
    // The whole traffic of the test: opening the kind asks for its listings at once, with 14 and
    // 13 in the frame, while the whispers and the line past the end sent nothing.
    EXPECT_EQ(sent(), (std::vector<market::Bytes>{{0xC1, 0x0C, 0x7C, 0x08, 14, 13, 0, 0xFF, 0, 0, 0, 0xC8}}));
}

TEST_F(Desk, APriceStepPicksItsVariantWithTheQuantityUpToIt) {
    m.kind = market::Kind{14, 3};
    m.listings = {listing(1, 10, potions()), listing(2, 10, potions()), listing(3, 12, potions()), listing(4, 8, potions(5))};
    // Lines: the stack of 5 at 8, then the stack of 20 at 10 (2) and at 12 (1).
    press(Btn{Btn::Line{2}});
    // To reach the step at 12 the two cheaper stacks of 20 are bought as well, 2 + 1 = 3. The
    // stack of 5 is cheaper still but another variant, so it does not count.
    EXPECT_EQ(field("qty"), "3");
    EXPECT_EQ(m.variant, market::lot_key(potions()));
    press(Btn{Btn::Line{0}});
    EXPECT_EQ(field("qty"), "1");
    EXPECT_EQ(m.variant, market::lot_key(potions(5)));
}

TEST_F(Desk, WithdrawAndCollectGoAsSinglesForRowsThatExist) {
    m.mine = {mine_row(5, 0), mine_row(6, 1)};
    press(Btn{Btn::Withdraw{0}});
    press(Btn{Btn::Collect{1}});
    // Buttons carry a row's place in the list, and the request its id. There is no row 7, so this
    // press adds nothing.
    press(Btn{Btn::Collect{7}});
    EXPECT_EQ(m.singles, (std::deque<Req>{Req::Withdraw{5}, Req::Collect{6}}));
}

// At most SINGLES_MAX single requests wait: with one fewer waiting a withdrawal, a collection
// or a buy still goes in, with that many it is dropped.
TEST_F(Desk, SinglesWaitUpToTheirMostAndTheNextIsDropped) {
    m.mine = {mine_row(5, 0), mine_row(6, 1)};
    m.listings = {listing(7, 40, lucky_blade())};
    const std::function<void(Desk&)> acts[] = {
        [](Desk& d) { d.press(Btn{Btn::Withdraw{0}}); },
        [](Desk& d) { d.press(Btn{Btn::Collect{1}}); },
        [](Desk& d) { d.yes(market::ASK_BUY, 7); },
    };
    for (const auto& act : acts)
        for (std::size_t waiting : {market::SINGLES_MAX - 1, market::SINGLES_MAX}) {
            // Refilled for each round. From one below the most the act adds its request, at the
            // most it adds none, so both rounds must end at the same size.
            m.singles.assign(waiting, Req{Req::Zen{}});
            act(*this);
            EXPECT_EQ(m.singles.size(), market::SINGLES_MAX) << waiting << " waiting";
        }
}

TEST_F(Desk, TheCloseButtonEndsTheTalkSoTheMarketEmpties) {
    windows::Shop shop;
    shop.name = "market";
    open.dock(shop);
    open.npc = windows::Npc{"Market Clerk", 1, 2};
    open.held = windows::Held{0, 12};
    press(Btn{Btn::Close{}});
    EXPECT_FALSE(open.shop);
    EXPECT_FALSE(open.inventory);
    EXPECT_FALSE(open.held);
    EXPECT_FALSE(open.npc);
    const auto frames = sent();
    // One frame only: the talk's close is all the server is told.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][2], 0x31) << "the talk's close";
}

TEST_F(Desk, NothingHappensWhileTheMarketIsClosed) {
    m.open = false;
    press(Btn{Btn::Tab{market::Tab::Mine}});
    // On an open market this press would at least set a status, so the missing status below shows
    // that it was ignored altogether.
    press(Btn{Btn::CollectAll{}});
    EXPECT_EQ(m.tab, market::Tab::Buy);
    EXPECT_FALSE(m.status);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
