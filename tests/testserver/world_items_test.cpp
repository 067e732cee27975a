// The small world's items: the vault keeper's vault takes deposits, gives items back and moves
// them inside, refusing what does not fit or comes while it is shut; the own personal store
// takes items, prices them, opens once each has a price and holds them while open; the trader
// asks again while no trade is open and cancels every second trade; Olwen's store lists her
// wares and sells them into the bag; the blacksmith charges
// what he lists, and so does the goblin's chaos machine; the cash shop charges its first purchase less.
#include "support/server/world_items.hpp"

#include <gtest/gtest.h>

#include "endurance/endurance.hpp"
#include "items/item.hpp"
#include "support/server/chaos_world.hpp"
#include "support/server/model_looks_world.hpp"
#include "support/server/shop_world.hpp"
#include "support/server/trade.hpp"
#include "support/server/world.hpp"

namespace {

using namespace testserver;

constexpr std::uint8_t INV = 0, VAULT = 2;

Bytes talk(std::uint16_t who) { return {0xC3, 5, 0x30, std::uint8_t(who >> 8), std::uint8_t(who)}; }
Bytes move(std::uint8_t from_place, std::uint8_t from, std::uint8_t to_place, std::uint8_t to) {
    return {0xC3, 7, 0x24, from_place, from, to_place, to};
}
// Where a move answer (the answer's first frame) put the item: (storage, slot), or none when refused.
std::optional<std::pair<std::uint8_t, std::uint8_t>> placed(const Answer& a) {
    if (a.frames.empty()) return std::nullopt;
    const Bytes& f = a.frames[0];
    if (f.size() < 6 || f[2] != 0x24 || f[3] == 0xFF) return std::nullopt;
    return std::pair{f[3], f[4]};
}

struct Vault : ::testing::Test {
    Stock stock;
    void SetUp() override { stock.reset(WORLD_ITEMS, WORLD_ZEN); }
};

using P = std::optional<std::pair<std::uint8_t, std::uint8_t>>;
// One move request and where its answer should put the item.
struct MoveCase {
    const char* what;
    Bytes request;
    P to;
};

TEST_F(Vault, DepositsWithdrawalsAndMovesWhileItIsOpen) {
    EXPECT_EQ(placed(stock.move(move(INV, 14, VAULT, 20))), P{}) << "shut: refused";
    (void)stock.talk(talk(WORLD_KEEPER.id), WORLD_DWELLERS[2].id, WORLD_KEEPER.id);
    // The vault starts with a Jewel of Bless at 0 and a 1 x 3 blade at 9 (rows 1 to 3 of column 1).
    const MoveCase cases[] = {
        {"the bag's jewel deposited", move(INV, 14, VAULT, 20), P{{VAULT, 20}}},
        {"onto the blade's cells", move(INV, 13, VAULT, 17), P{}},
        {"past the vault's last row", move(INV, 16, VAULT, 115), P{}},
        {"the vault's jewel into the bag", move(VAULT, 0, INV, 40), P{{INV, 40}}},
        {"into a worn slot", move(VAULT, 20, INV, 2), P{}},
        {"the blade within the vault", move(VAULT, 9, VAULT, 11), P{{VAULT, 11}}},
        {"from an empty vault cell", move(VAULT, 9, INV, 50), P{}},
    };
    for (const MoveCase& c : cases) EXPECT_EQ(placed(stock.move(c.request)), c.to) << c.what;
    EXPECT_TRUE(stock.in_vault(20));
    EXPECT_FALSE(stock.in_vault(0));
    EXPECT_TRUE(stock.at(40));
    EXPECT_FALSE(stock.at(14));
    ASSERT_TRUE(stock.in_vault(11));
    EXPECT_EQ((*stock.in_vault(11))[1], 5) << "the blade moved";

    // Shown again on the next talk as it now stands.
    const Answer again = stock.talk(talk(WORLD_KEEPER.id), WORLD_DWELLERS[2].id, WORLD_KEEPER.id);
    ASSERT_GE(again.frames.size(), 2u);
    EXPECT_EQ(again.frames[1][5], 2) << "two items listed";
}

// The own personal store: bag items go in and out while it is shut, a price is kept per item,
// and it opens only when every item has one; open, it holds its items.
TEST_F(Vault, OwnStoreTakesPricesOpensAndCloses) {
    constexpr std::uint8_t STORE = 4;
    auto price = [](std::uint8_t slot, std::uint32_t zen) {
        return Bytes{0xC3, 9, 0x3F, 0x01, slot, std::uint8_t(zen), std::uint8_t(zen >> 8), std::uint8_t(zen >> 16),
                     std::uint8_t(zen >> 24)};
    };
    // The answer's result byte: byte 4 of C3 3F 01 and of C1 3F 02.
    auto result = [](const Answer& a) { return a.frames.size() == 1 && a.frames[0].size() >= 5 ? a.frames[0][4] : 0xEE; };
    const MoveCase moves[] = {
        {"the bag's jewel into store cell 0, counted 52 lower", move(INV, 14, STORE, 152), P{{STORE, 152}}},
        {"the blade (1 x 3) into cell 1, by its inventory slot", move(INV, 16, STORE, 205), P{{STORE, 205}}},
        {"onto the jewel", move(INV, 13, STORE, 152), P{}},
        {"the blade past the store's last row", move(STORE, 153, STORE, 177), P{}},
        {"the blade one cell right", move(STORE, 153, STORE, 154), P{{STORE, 154}}},
        {"from an empty store cell", move(STORE, 158, INV, 50), P{}},
    };
    for (const MoveCase& c : moves) EXPECT_EQ(placed(stock.move(c.request)), c.to) << c.what;
    EXPECT_EQ(placed(stock.move(move(STORE, 154, STORE, 155))), (P{{STORE, 155}}));
    EXPECT_TRUE(stock.at(204));
    EXPECT_TRUE(stock.at(207));
    EXPECT_FALSE(stock.at(14));

    EXPECT_EQ(result(stock.store(price(152, 1000))), 1) << "the jewel priced";
    EXPECT_EQ(result(stock.store(price(160, 1000))), 0) << "an empty cell has no price";
    EXPECT_EQ(result(stock.store({0xC3, 0x1E, 0x3F, 0x02})), 0) << "the blade has no price yet";
    EXPECT_EQ(result(stock.store(price(155, 5))), 1);
    const Answer opened = stock.store({0xC3, 0x1E, 0x3F, 0x02});
    ASSERT_EQ(opened.frames.size(), 2u);
    EXPECT_EQ(opened.frames[0][4], 1) << "opens";
    EXPECT_EQ(opened.frames[1][3], 0xF3) << "the inventory list follows, store slots and all";
    EXPECT_EQ(placed(stock.move(move(STORE, 204, INV, 40))), P{}) << "open: the items stay";
    const Answer closed = stock.store({0xC3, 4, 0x3F, 0x03});
    ASSERT_EQ(closed.frames.size(), 1u);
    const Bytes own_closed{0xC1, 7, 0x3F, 0x03, 0x00, 0x02, 0x00};
    EXPECT_EQ(closed.frames[0], own_closed) << "the hero's own key";
    EXPECT_EQ(placed(stock.move(move(STORE, 152, INV, 40))), (P{{INV, 40}})) << "shut again: back into the bag";
}

// The trader of the sample world: he asks again once his last request is old enough and no
// trade is open, and he finishes one trade and cancels the next.
TEST(Trader, AsksAgainAndCancelsEveryOtherTrade) {
    using namespace std::chrono_literals;
    Stock stock;
    stock.reset(WORLD_ITEMS, WORLD_ZEN);
    TradePlay trader(1s, false, 40s, true);
    trader.enter();
    auto asks = [&](std::chrono::milliseconds t) {
        std::vector<Bytes> out;
        trader.tick(t, out);
        return out.size() == 1 && out[0] == trade_request_frame();
    };
    // The result byte of the trade's end (C1 3D), once the hero says yes and accepts.
    auto trade = [&] {
        (void)trader.answer({0xC1, 4, 0x37, 0x01}, stock);
        const std::optional<Answer> a = trader.answer({0xC1, 4, 0x3C, 0x01}, stock);
        return a && !a->frames.empty() && a->frames[0].size() >= 4 && a->frames[0][2] == 0x3D ? int(a->frames[0][3]) : -1;
    };
    EXPECT_FALSE(asks(500ms)) << "not yet";
    EXPECT_TRUE(asks(1s)) << "his first request";
    EXPECT_FALSE(asks(2s)) << "once";
    EXPECT_EQ(trade(), 1) << "the first trade goes through";
    EXPECT_FALSE(asks(40s)) << "40 s after his last request, not before";
    EXPECT_TRUE(asks(41s)) << "he asks again";
    (void)trader.answer({0xC1, 4, 0x37, 0x01}, stock);
    EXPECT_FALSE(asks(90s)) << "not while a trade is open";
    const std::optional<Answer> cancelled = trader.answer({0xC1, 4, 0x3C, 0x01}, stock);
    ASSERT_TRUE(cancelled && !cancelled->frames.empty());
    EXPECT_EQ(cancelled->frames[0], (Bytes{0xC1, 4, 0x3D, 0x00})) << "the second he cancels";
    EXPECT_TRUE(asks(91s)) << "and asks again";
    EXPECT_EQ(trade(), 1) << "the third goes through";
}

// Olwen's store: a visit lists her two wares, a purchase puts one into the bag and the list
// that follows holds the other; a ware already sold is refused.
TEST(Stall, ListsSellsAndTakesOffTheWare) {
    Stock stock;
    stock.reset(WORLD_ITEMS, WORLD_ZEN);
    StallPlay olwen;
    olwen.enter();
    Bytes visit{0xC3, 0x10, 0x3F, 0x05, std::uint8_t(TINTED_PLAYER_ID >> 8), std::uint8_t(TINTED_PLAYER_ID)};
    for (std::size_t i = 0; i < 10; ++i) visit.push_back(i < TINTED_NAME.size() ? std::uint8_t(TINTED_NAME[i]) : 0);
    Bytes buy = visit;
    buy[1] = 0x11;
    buy[3] = 0x06;
    buy.push_back(152);  // store slot 204
    EXPECT_FALSE(olwen.answer({0xC3, 0x10, 0x3F, 0x05, 0x01, 0x04}, stock)) << "another player's store is not hers";
    const std::optional<Answer> listed = olwen.answer(visit, stock);
    ASSERT_TRUE(listed && listed->frames.size() == 1);
    EXPECT_EQ(listed->frames[0][4], 0x05) << "a list";
    EXPECT_EQ(listed->frames[0][54], 2) << "two wares";
    const std::optional<Answer> bought = olwen.answer(buy, stock);
    ASSERT_TRUE(bought && bought->frames.size() == 2);
    ASSERT_GE(bought->frames[0].size(), 13u);
    EXPECT_EQ(bought->frames[0][6], 1) << "bought";
    const std::uint8_t bag = bought->frames[0][7];
    ASSERT_TRUE(stock.at(bag));
    EXPECT_EQ((*stock.at(bag))[1], 13) << "the Jewel of Bless is in the bag";
    EXPECT_EQ(bought->frames[1][4], 0x13) << "an update";
    EXPECT_EQ(bought->frames[1][54], 1) << "one ware left";
    const std::optional<Answer> again = olwen.answer(buy, stock);
    ASSERT_TRUE(again && again->frames.size() == 1);
    EXPECT_EQ(again->frames[0][6], 3) << "sold already";
}

// Gear the hero enters with is never worn past its full durability (potions and jewels count
// their stack in that byte instead).
TEST(WorldItems, GearIsNoMoreThanWhole) {
    for (const Carried& c : WORLD_ITEMS) {
        if (c.group > 13) continue;
        items::Item item;
        item.group = c.group;
        item.number = c.number;
        item.level = c.level;
        EXPECT_LE(c.durability, endurance::max_of(item)) << "slot " << int(c.slot) << ": " << int(c.group) << "/" << c.number;
    }
}

TEST(Blacksmith, ChargesWhatHeLists) {
    Stock stock;
    stock.reset(WORLD_ITEMS, WORLD_ZEN);
    (void)stock.talk(talk(WORLD_DWELLERS[2].id), WORLD_DWELLERS[2].id, WORLD_KEEPER.id);
    for (const Ware& w : WORLD_WARES) {
        const std::uint32_t before = stock.zen();
        const Answer a = stock.buy({0xC3, 4, 0x32, w.cell});
        ASSERT_FALSE(a.frames.empty()) << int(w.cell);
        EXPECT_EQ(before - stock.zen(), listed_price(w)) << "ware at cell " << int(w.cell);
        EXPECT_LT(listed_price(w), before) << "a price at all";
    }
}

// A mix takes the price the machine's window announces (the fixed price and the tax), and a
// mix the zen cannot pay is refused with code 2, the box kept.
TEST(ChaosMachine, ChargesWhatItsWindowAnnounces) {
    const std::uint32_t bless = WORLD_BLESS_MIX_ZEN + WORLD_BLESS_MIX_ZEN * WORLD_CHAOS_TAX / 100;
    ASSERT_EQ(bless, 103'000u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> slots;  // bag slots moved into the box
        std::uint32_t zen;
        std::uint8_t code;
        std::uint32_t left;
    };
    const Case cases[] = {
        {"the blade and the jewel: a blessing", {16, 14}, WORLD_ZEN, 1, WORLD_ZEN - bless},
        {"too little zen", {16, 14}, bless - 1, 2, bless - 1},
        {"a jewel alone costs nothing here", {14}, 5, 1, 5},
    };
    for (const Case& c : cases) {
        Stock stock;
        stock.reset(WORLD_ITEMS, c.zen);
        ChaosPlay machine;
        ASSERT_TRUE(machine.answer(talk(WORLD_GOBLIN.id), stock)) << c.name;
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            ASSERT_TRUE(machine.answer(move(INV, c.slots[i], WORLD_BOX_PLACE, std::uint8_t(i)), stock)) << c.name;
        const auto a = machine.answer({0xC1, 5, 0x86, 0, 0}, stock);
        ASSERT_TRUE(a && !a->frames.empty()) << c.name;
        EXPECT_EQ(a->frames[0][3], c.code) << c.name;
        EXPECT_EQ(stock.zen(), c.left) << c.name;
    }
}

}  // namespace

namespace {

// The cash shop charges the catalogue's first-purchase deal once: the Jewel of Bless (120)
// first costs a tenth less, then full price.
TEST(CashShop, TheFirstPurchaseIsChargedTheDealAndTheNextInFull) {
    Stock stock;
    stock.reset(WORLD_ITEMS, WORLD_ZEN);
    ShopPlay shop;
    ASSERT_TRUE(shop.answer({0xC1, 5, 0xD2, 0x02, 0x00}, stock, true)) << "opened in the safe square";
    // The purchase of package 102, price id 1102, in Kessa Gold (code 508).
    const Bytes buy{0xC1, 0x17, 0xD2, 0x03, 102, 0, 0, 0, 0, 0, 0, 0, 0x4E, 0x04, 0, 0, 0, 0, 0xFC, 0x01, 0, 0, 0};
    struct Case {
        const char* what;
        double gold;
    };
    const Case cases[] = {{"the first, a tenth off", WORLD_KESSA_GOLD - 108}, {"the second in full", WORLD_KESSA_GOLD - 108 - 120}};
    for (const Case& c : cases) {
        const auto a = shop.answer(buy, stock, true);
        ASSERT_TRUE(a && !a->frames.empty()) << c.what;
        EXPECT_EQ(a->frames[0].back(), 0) << c.what << ": bought";
        EXPECT_EQ(shop.gold(), c.gold) << c.what;
    }
}

}  // namespace
