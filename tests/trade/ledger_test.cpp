// The trade ledger: where each offered item came from, how it moves on the table, and the
// check of the server's inventory after a done or a failed trade.
#include <gtest/gtest.h>

#include "items/names.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/trade/logged.hpp"
#include "trade/trade.hpp"

namespace {

using namespace logged::trade;

using support::item;
using trade::Bag;

// The ledger names items as the item's log form does.
std::string shown(const items::Item& i) { return items::display(i).first; }

// Three items that differ in group, so a match in the ledger can only mean the intended one.
const items::Item BLADE = item(0, 5, 7, 40);
const items::Item SHIELD = item(6, 1, 0, 30);
const items::Item POTION = item(14, 3, 0, 20);

TEST(Ledger, ItemsIntoCellsAndAroundTheTable) {
    trade::Ledger l;
    const Bag start{{20, BLADE}, {30, SHIELD}};
    l.start(start);
    // sync gets the table and the bag as they are now. The blade is gone from slot 20 of the
    // starting bag and lies in cell 3, which gives its origin.
    l.sync({{3, BLADE}}, {{30, SHIELD}});
    EXPECT_EQ(l.ours.at(3).second, std::optional<std::uint8_t>(20)) << "into cell 3 from bag slot 20";
    // The bag is unchanged this time, so the origin cannot be found from it again; slot 20 has to
    // be carried over from cell 3 to cell 5.
    l.sync({{5, BLADE}}, {{30, SHIELD}});
    EXPECT_EQ(l.ours.at(5).second, std::optional<std::uint8_t>(20)) << "the origin stays";
    l.sync({}, start);
    EXPECT_TRUE(l.ours.empty());

    // The bag still holds everything it started with and never had a potion, so no origin can be
    // named and cell 0 is listed as unplaced.
    l.sync({{0, POTION}}, start);
    EXPECT_EQ(l.unplaced, std::vector<std::uint8_t>{0});
}

TEST(Ledger, ADoneTradeGivesAndGets) {
    support::LogCapture log;
    trade::Ledger l;
    l.start({{20, BLADE}, {30, SHIELD}});
    l.sync({{0, BLADE}}, {{30, SHIELD}});
    l.done(1, {{30, SHIELD}}, 10);
    EXPECT_FALSE(l.open);
    items::Item worn_shield = SHIELD;
    worn_shield.durability = 3;  // only durability differs: the same item
    // The jewel in slot 12 was not owned before and counts as got. The shield matches the kept one
    // although its durability fell from 30 to 3, so it is the single entry in back.
    l.settle({{12, item(14, 14, 0, 1)}, {30, worn_shield}});
    EXPECT_TRUE(log.has(GAVE, shown(BLADE), "cell 0"));
    EXPECT_TRUE(log.has(GOT, shown(item(14, 14, 0, 1)), 12));
    ASSERT_TRUE(l.settled);
    EXPECT_EQ(l.settled->back.size(), 1u);
    EXPECT_TRUE(l.settled->missing.empty());
}

TEST(Ledger, AFailedTradeFindsItsItemsBackOrWarns) {
    support::LogCapture log;
    trade::Ledger l;
    l.start({{20, BLADE}, {30, SHIELD}, {40, POTION}});
    l.sync({{0, BLADE}, {1, SHIELD}}, {{40, POTION}});
    // The client's cancel comes first and sets the reason; the server's done follows and adds the
    // result without replacing that reason.
    l.cancel("its cancel button", {{40, POTION}}, 5);
    l.done(0, {{40, POTION}}, 6);
    EXPECT_EQ(l.ended->reason, "its cancel button") << "the cancel's reason stays";
    EXPECT_EQ(l.ended->result, std::optional<std::uint8_t>(0)) << "the server's result is taken";
    // Items are matched by what they are, not by slot: the blade left slot 20 and is found in 22.
    // The shield is in no slot and is reported.
    l.settle({{22, BLADE}, {40, POTION}});
    EXPECT_NE(std::ranges::find(l.settled->back, std::pair<std::uint8_t, items::Item>{22, BLADE}), l.settled->back.end())
        << "the blade is back in slot 22";
    EXPECT_TRUE(log.has(SERVER_KEPT, shown(SHIELD), "offered in cell 1", "its cancel button", 0));
    EXPECT_EQ(l.settled->missing.size(), 1u);
    EXPECT_TRUE(l.ours.empty());
}

TEST(Ledger, TwoEqualItemsAndOneReceived) {
    trade::Ledger l;
    l.start({{20, POTION}, {21, POTION}});
    l.done(0, {{20, POTION}, {21, POTION}}, 1);
    // A received item can answer for one owned item only, so the potion in slot 25 does not cover
    // both.
    l.settle({{25, POTION}});
    ASSERT_TRUE(l.settled);
    EXPECT_EQ(l.settled->back, (std::vector<std::pair<std::uint8_t, items::Item>>{{25, POTION}}));
    EXPECT_EQ(l.settled->missing.size(), 1u) << "the first owned takes it, the other is missing";
}

}  // namespace
