// The item clicks of one frame (windows::click) in the classic layout, with the inventory at x 450
// and a shop column at 260: the requests they send, what they expect back, what they refuse and
// say, and the verbs under the pointer.
#include <gtest/gtest.h>

#include "items/item_info/formulas.hpp"
#include "net/net.hpp"
#include "support/items/item.hpp"
#include "tooltip/texts.hpp"
#include "windows/interact.hpp"
#include "windows/rules.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Packets = std::vector<Bytes>;
using support::item;
using windows::Buttons;
using windows::Grid;
using windows::Held;

// The three flags are left button, right button and Shift, in that order.
constexpr Buttons LEFT{true, false, false}, RIGHT{false, true, false}, SHIFT_LEFT{true, false, true};

// The bag cell of slot 12 + 8 row + column, by its middle.
glm::vec2 bag(int column, int row) { return {475.0f + 20 * float(column), 210.0f + 20 * float(row)}; }
// The middle of equipment slot `slot` (the inventory's own table, at x 450).
glm::vec2 worn(std::uint8_t slot) {
    // The table's rectangles have x relative to the inventory's left edge but y relative to the
    // screen, so only x is shifted by 450.
    const windows::Rect r = windows::equip_slots()[slot].rect;
    return {450 + (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
}
// A cell of a shop grid whose classic `at` is `at`, the shop column at 260.
glm::vec2 shop_cell(glm::vec2 at, int column, int row) { return {260 + at.x + 20 * float(column) + 10, at.y + 20 * float(row) + 10}; }

// A grid without items unless the caller adds them. Its `base` is added to the cell number in a
// request: cell 5 of a grid with base 152 is sent as 157.
Grid grid(std::int8_t kind, glm::vec2 at, std::int32_t rows, std::uint8_t base = 0) {
    Grid g;
    g.kind = kind, g.at = at, g.rows = rows, g.base = base;
    return g;
}

// Holds the whole state a click works on. It outlives the single click, so an item picked up by
// one click is still in `open.held` for the next, and a test can set any part of it beforehand. No
// server answers here: `inv.items` changes only when a test changes it, and requests are read back
// through `sent()`.
class Clicks : public ::testing::Test {
protected:
    void SetUp() override {
        loose.in_world->store(true);
        open.inventory = true;
        stats.level = 0;  // the numbers are not known: everything is wearable
        stats.life = 10, stats.max_life = 100;
        drinks.heal.since = drinks.mana.since = 10;  // no potion drunk lately
    }
    // Builds a fresh Act over the fixture's state for each click. What the Act reports is gathered
    // here: `used` grows until a test clears it, and `sound` stays true once any click has set it.
    // The ground tile is read through a lambda, so a later `ground.reset()` takes effect.
    void click(glm::vec2 at, Buttons b = LEFT) {
        windows::Act a{open,  inv,  drinks, asks, choice, log, loose.net.get(), stats, vault, code, map, hero, dead,
                       [&] { return ground; }, {}, false};
        windows::click(a, at, b);
        used.insert(used.end(), a.used.begin(), a.used.end());
        sound = sound || a.sound;
    }
    // Picks up at `from` and puts down at `to`.
    void drag(glm::vec2 from, glm::vec2 to) {
        // The first click must leave the item held, otherwise the second one is a fresh click at
        // `to` instead of putting down.
        click(from);
        click(to);
    }
    // Draining empties the store, so each check sees only the requests made since the last call.
    // Two calls after one click would give the packets and then nothing.
    Packets sent() { return loose.packets.drain(); }
    // Replaces the whole shop window, so grids and stash from an earlier call are gone. A held or
    // awaited item in `open` is left as it was.
    void shop(const std::string& name, std::vector<Grid> grids) {
        open.shop = windows::Shop{};
        open.shop->name = name;
        open.shop->grids = std::move(grids);
    }
    std::size_t chat_lines() const { return log.strip.size(); }
    std::string last_chat() const { return log.strip.empty() ? "" : log.strip.back().text; }

    net::Net::Loose loose = net::Net::loose();
    windows::Open open;
    inventory::Inventory inv;
    inventory::Drinks drinks;
    ui::Asks asks;
    npc::Choice choice;
    chat::ChatLog log;
    hud::Stats stats;
    windows::Vault vault;
    std::uint8_t code = 0;
    std::uint16_t map = 0;
    player::Tile hero{130, 125};
    bool dead = false;
    // Differs from the hero's own tile, so the coordinates in a drop request tell whether the item
    // went to the pointed tile or to the hero's feet.
    std::optional<player::Tile> ground = player::Tile{10, 20};
    std::vector<windows::UseItem> used;
    bool sound = false;
};

// [SECTION] Right clicks

TEST_F(Clicks, ARightClickSellsToAnNpcShop) {
    inv.items[12] = item(0, 0);
    shop("shop", {grid(-1, {15, 50}, 15)});
    click(bag(0, 0), RIGHT);
    // The second byte is the length of the whole packet, here 4, and the last one is the bag slot.
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x04, 0x33, 12}}));
    // Held is a pair of grid kind and slot; kind 0 is the hero's own inventory. It records which
    // item the request was about.
    EXPECT_EQ(open.waiting, (Held{0, 12}));
    EXPECT_TRUE(used.empty()) << "selling is not using";
}

TEST_F(Clicks, ARightClickStoresInTheVaultThenItsExtensionAndNotInAFullOne) {
    inv.items[12] = item(14, 13);
    Grid vault_grid = grid(2, {15, 36}, 15);
    shop("vault", {vault_grid});
    click(bag(0, 0), RIGHT);
    // A move request carries the source kind and slot, then the target kind and cell: from
    // inventory (0) slot 12 to vault (2) cell 0.
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 0, 12, 2, 0}})) << "the first free vault cell";
    EXPECT_EQ(inv.pending, (std::deque<std::optional<std::uint8_t>>{12}));
    // 15 rows of 8 columns make 120 cells, so this leaves no free one. The extension's numbering
    // goes on from there with base 120.
    for (std::uint8_t c = 0; c < 120; ++c) vault_grid.items[c] = item(14, 13);
    shop("vault", {vault_grid});
    open.shop->stash = grid(-5, {-175, 36}, 15, 120);
    click(bag(0, 0), RIGHT);
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 0, 12, 2, 120}})) << "the hidden extension, sent as the vault";
    open.shop->stash.reset();
    click(bag(0, 0), RIGHT);
    EXPECT_TRUE(sent().empty()) << "a full vault takes nothing";
}

TEST_F(Clicks, ARightClickOnWornGearUnequipsItUnlessAShopIsOpen) {
    inv.items[0] = item(0, 0);  // 1 x 3
    inv.items[12] = item(14, 0);
    click(worn(0), RIGHT);
    // The jewel takes slot 12, so the 1 x 3 sword cannot start there. The next start, 13, has 21
    // and 29 free below it.
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 0, 0, 0, 13}})) << "into the first bag place it fits";
    shop("shop", {grid(-1, {15, 50}, 15)});
    click(worn(0), RIGHT);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Clicks, ARightClickUsesEquipsOrHoldsBack) {
    struct Row {
        const char* what;
        items::Item item;
        Packets packets;
        bool used;
    };
    // `packets` and `used` are checked apart because neither implies the other: the dropped ring
    // sends a request without counting as used, and the stone counts as used without sending one.
    const Row rows[] = {
        {"a potion is drunk", item(14, 0, 0, 3), {{0xC3, 0x06, 0x26, 12, 0, 0}}, true},
        {"a ring goes on the first ring finger", item(13, 8), {{0xC3, 0x07, 0x24, 0, 12, 0, 10}}, true},
        {"the transformation ring of level 0 too", item(13, 20, 0, 10), {{0xC3, 0x07, 0x24, 0, 12, 0, 10}}, true},
        {"its levels 1 and 2 are dropped at the hero's feet", item(13, 20, 1), {{0xC3, 0x06, 0x23, 130, 125, 12}}, false},
        {"a stone of no use sends nothing", item(14, 100), {}, true},
    };
    for (const Row& r : rows) {
        // Assigning the whole map also clears the ring fingers, so no row depends on what an
        // earlier one wore.
        inv.items = {{12, r.item}};
        used.clear();
        click(bag(0, 0), RIGHT);
        EXPECT_EQ(sent(), r.packets) << r.what;
        EXPECT_EQ(used.size(), r.used ? 1u : 0u) << r.what;
    }
    inv.items = {{12, item(13, 8)}, {10, item(13, 9)}};
    click(bag(0, 0), RIGHT);
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 0, 12, 0, 11}})) << "the second ring finger when the first is taken";
}

TEST_F(Clicks, APotionTheBarCannotTakeYetIsHeldBack) {
    inv.items[12] = item(14, 0, 0, 3);
    drinks.heal.pending = 10;  // the last potion has not shown yet
    click(bag(0, 0), RIGHT);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(used.empty()) << "no use is told either";
}

TEST_F(Clicks, ASkillItemWhoseRequirementsAreNotMetIsRefusedInRed) {
    std::optional<items::Item> scroll;
    // Looks for the first scroll with any requirement instead of naming one, so the test does not
    // hang on a certain number in the item table.
    for (std::uint16_t n = 0; n < 40 && !scroll; ++n) {
        const items::Item it = item(15, n);
        const auto need = item_info::needs(it);
        if (need.level + need.energy + need.strength + need.agility > 0) scroll = it;
    }
    ASSERT_TRUE(scroll) << "a spell scroll that asks for something";
    // Any level but 0 makes the hero's numbers count as known; at 0 the requirements would not be
    // checked at all.
    stats.level = 1;
    inv.items[12] = *scroll;
    click(bag(0, 0), RIGHT);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(last_chat(), "You don't meet this item's requirements to learn its skill.");
    EXPECT_EQ(log.strip.back().colour, windows::REFUSAL);
}

TEST_F(Clicks, FruitsTellOrAsk) {
    inv.items[12] = item(13, 15, 0);
    stats.level = 9;
    click(bag(0, 0), RIGHT);
    ASSERT_EQ(asks.queue.size(), 1u);
    EXPECT_EQ(asks.queue.front().text, tooltip::gt(749)) << "too low a level";
    asks.queue.clear();
    // The level is now high enough, so the class alone decides: class 1 is refused the fruit of
    // item level 4, and class 5 further down gets the choice.
    stats.level = 200, stats.class_ = 1;
    inv.items[12] = item(13, 15, 4);
    click(bag(0, 0), RIGHT);
    ASSERT_EQ(asks.queue.size(), 1u);
    EXPECT_EQ(asks.queue.front().text, tooltip::gt(1905)) << "the command fruit is the Dark Lord's";
    asks.queue.clear();
    stats.class_ = 5;
    click(bag(0, 0), RIGHT);
    ASSERT_TRUE(choice.box);
    EXPECT_EQ(choice.box->key, "fruit");
    // The code carries the bag slot, which is how the answer to the box can find the fruit again.
    EXPECT_EQ(choice.box->code, 12u);
    EXPECT_EQ(choice.box->title, windows::fruit_title(inv.items[12]));
    EXPECT_TRUE(sent().empty()) << "the choice sends it";
}

// [SECTION] Left clicks

TEST_F(Clicks, ShiftDropsAtTheHerosFeetUnlessValuable) {
    items::Item excellent = item(0, 0);
    excellent.excellent = 1;
    inv.items[12] = excellent;
    inv.items[13] = item(0, 1);
    click(bag(0, 0), SHIFT_LEFT);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(last_chat(), tooltip::gt(269));
    click(bag(1, 0), SHIFT_LEFT);
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x06, 0x23, 130, 125, 13}}));
    // Shift with the left button drops at once and never puts the item on the pointer.
    EXPECT_FALSE(open.held);
}

TEST_F(Clicks, PuttingTheHeldItemOnTheGround) {
    auto harmony = item(0, 1);
    harmony.harmony_option = 3;
    auto excellent = item(0, 2);
    excellent.excellent = 2;
    struct Row {
        const char* what;
        items::Item item;
        bool dead;
        glm::vec2 at;
        Packets packets;
        bool still_held;
        std::size_t chat;
    };
    // Refusals differ in what they leave behind: the excellent item goes back to its slot, while
    // the harmony item stays on the pointer. Both say one line in the chat, whereas the dead hero
    // and the bar's rows give none.
    const Row rows[] = {
        {"a plain item lands on the pointed tile", item(0, 0), false, {300, 200}, {{0xC3, 0x06, 0x23, 10, 20, 12}}, false, 0},
        {"an excellent item is refused and let go", excellent, false, {300, 200}, {}, false, 1},
        {"a harmony item is refused and kept", harmony, false, {300, 200}, {}, true, 1},
        {"while dead it is kept, silently", item(0, 0), true, {300, 200}, {}, true, 0},
        {"over the bar's top rows it stays held", item(0, 0), false, {300, 432}, {}, true, 0},
    };
    for (const Row& r : rows) {
        inv.items = {{12, r.item}};
        dead = r.dead;
        log.strip.clear();
        // Set directly instead of by a first click, so each row tests the putting down alone.
        open.held = Held{0, 12};
        click(r.at);
        EXPECT_EQ(sent(), r.packets) << r.what;
        EXPECT_EQ(open.held.has_value(), r.still_held) << r.what;
        EXPECT_EQ(chat_lines(), r.chat) << r.what;
    }
    inv.items = {{12, item(0, 0)}};
    open.held = Held{0, 12};
    ground.reset();
    click({300, 200});
    EXPECT_TRUE(open.held) << "no ground under the pointer: still held";
}

TEST_F(Clicks, MovingWithinTheBagAndPuttingBack) {
    inv.items[12] = item(14, 0, 0, 1);
    click(bag(0, 0));
    EXPECT_EQ(open.held, (Held{0, 12}));
    EXPECT_TRUE(sent().empty()) << "picking up asks nothing";
    // Putting down on the slot the item came from ends the hold without a request.
    click(bag(0, 0));
    EXPECT_FALSE(open.held) << "put back";
    EXPECT_TRUE(sent().empty());
    drag(bag(0, 0), bag(3, 4));
    // Column 3 of row 4 is slot 12 + 8 * 4 + 3 = 47.
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 0, 12, 0, 47}}));
    EXPECT_EQ(inv.pending, (std::deque<std::optional<std::uint8_t>>{12}));
    EXPECT_FALSE(open.held);
    EXPECT_EQ(inv.items.count(12), 1u) << "the item moves only with the server's answer";
}

TEST_F(Clicks, StacksOfPotionsJoinWhileSmall) {
    inv.items[12] = item(14, 0, 0, 1);
    inv.items[13] = item(14, 0, 0, 2);
    drag(bag(0, 0), bag(1, 0));
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 0, 12, 0, 13}}));
    EXPECT_TRUE(sound);
    // Stacks of 1 and 2 joined above; 2 and 3 do not. The first drag changed no counts, as no
    // answer came, so both are set anew.
    inv.items[12] = item(14, 0, 0, 2);
    inv.items[13] = item(14, 0, 0, 3);
    drag(bag(0, 0), bag(1, 0));
    EXPECT_TRUE(sent().empty()) << "too large to stack: the taken slot refuses it";
    EXPECT_EQ(open.held, (Held{0, 12}));
}

TEST_F(Clicks, JewelsGoOntoWhatTheyCanRaise) {
    struct Row {
        const char* what;
        items::Item jewel, target;
        Packets packets;
        bool asks, still_held;
    };
    const Row rows[] = {
        {"Soul onto a +8 sword", item(14, 14), item(0, 0, 8), {{0xC3, 0x06, 0x26, 12, 13, 0}}, false, false},
        {"Soul onto a +9 sword", item(14, 14), item(0, 0, 9), {}, false, true},
        {"Bless onto a worn horn asks first", item(14, 13), item(13, 37, 0, 254), {}, true, false},
        {"Bless onto a whole horn", item(14, 13), item(13, 37, 0, 255), {}, false, true},
        {"Harmony onto wings", item(14, 42), item(12, 0), {}, false, true},
    };
    for (const Row& r : rows) {
        inv.items = {{12, r.jewel}, {13, r.target}};
        asks.queue.clear();
        // Some rows end with the jewel still held. Without the reset the next drag's first click
        // would try to put it down instead of picking up.
        open.held.reset();
        drag(bag(0, 0), bag(1, 0));
        EXPECT_EQ(sent(), r.packets) << r.what;
        EXPECT_EQ(asks.queue.size(), r.asks ? 1u : 0u) << r.what;
        // The box's code packs both slots, the jewel's in the high byte and the target's in the
        // low one: 12 * 256 + 13 = 3085.
        if (r.asks) { EXPECT_EQ(asks.queue.front().code, 12u * 256 + 13) << r.what; }
        EXPECT_EQ(open.held.has_value(), r.still_held) << r.what;
    }
}

TEST_F(Clicks, ShopItemsGoToTheBagOrStraightOntoTheHero) {
    Grid vault_grid = grid(2, {15, 36}, 15);
    vault_grid.items[3] = item(13, 8);
    shop("vault", {vault_grid});
    drag(shop_cell({15, 36}, 3, 0), worn(10));
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 2, 3, 0, 10}})) << "worn straight from the vault";
    EXPECT_EQ(open.waiting, (Held{2, 3}));
    // The item comes from the vault, so there is no inventory slot to await; an empty entry still
    // takes its place in the queue.
    EXPECT_EQ(inv.pending.back(), std::nullopt);
    Grid trade = grid(1, {16, 274}, 4);
    trade.items[0] = item(13, 8);
    shop("trade", {trade});
    drag(shop_cell({16, 274}, 0, 0), worn(10));
    EXPECT_TRUE(sent().empty()) << "not from a trade box";
    EXPECT_EQ(open.held, (Held{1, 0}));
}

TEST_F(Clicks, VaultItemsMoveIntoTheShownExtension) {
    Grid vault_grid = grid(2, {15, 36}, 15);
    vault_grid.items[0] = item(14, 13);
    shop("vault", {vault_grid, grid(-5, {-175, 36}, 15, 120)});
    // The extension's column stands left of the vault's, at 70.
    drag(shop_cell({15, 36}, 0, 0), {70 + 15 + 20 * 2 + 10, 36 + 20 * 1 + 10});
    // Column 2 of row 1 is cell 10, sent after the base as 130. The extension's own kind, -5,
    // never goes out: the request names the vault's 2 on both sides.
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 2, 0, 2, 120 + 10}}));
}

TEST_F(Clicks, OwnStoreItemsAwaitTheirInventorySlot) {
    Grid store = grid(4, {16, 90}, 4, 152);  // inventory slot 204 travels as 152
    store.items[5] = item(14, 13);
    shop("store", {store});
    drag(shop_cell({16, 90}, 5, 0) - glm::vec2(1, 0), bag(2, 2));
    EXPECT_EQ(sent(), (Packets{{0xC3, 0x07, 0x24, 4, 157, 0, 30}}));
    // Cell 5 has two numbers: 152 + 5 = 157 in the request and 204 + 5 = 209 in the inventory. The
    // queue must hold the latter, since it names inventory slots.
    EXPECT_EQ(inv.pending, (std::deque<std::optional<std::uint8_t>>{209})) << "the inventory slot, not the wire's";
}

TEST_F(Clicks, ShiftBuysEightFromAnNpcShop) {
    Grid wares = grid(-1, {15, 50}, 15);
    // Cell 9 is column 1 of row 1, the place clicked below.
    wares.items[9] = item(14, 0);
    shop("shop", {wares});
    click(shop_cell({15, 50}, 1, 1), SHIFT_LEFT);
    // Eight separate requests of one piece each, not one request with a count.
    EXPECT_EQ(sent(), Packets(8, Bytes{0xC3, 0x04, 0x32, 9}));
    click(shop_cell({15, 50}, 1, 1));
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_FALSE(open.held) << "wares are bought, never carried";
}

TEST_F(Clicks, NothingHappensWhileABoxWaits) {
    inv.items[12] = item(0, 0);
    asks.tell("a box");
    click(bag(0, 0));
    EXPECT_FALSE(open.held);
    asks.queue.clear();
    vault.asking = 3;
    click(bag(0, 0));
    EXPECT_FALSE(open.held);
    // 255 means the vault is asking nothing. It is put back so that only `mixing` can hold back
    // the last click.
    vault.asking = 255;
    open.mixing = true;
    click(bag(0, 0), RIGHT);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Clicks, RepairModeRepairsInsteadOfPickingUp) {
    inv.items[0] = item(0, 0);
    open.repair = true;
    click(worn(0));
    EXPECT_EQ(sent(), (Packets{{0xC1, 0x05, 0x34, 0, 1}})) << "a self-repair without a repairing NPC";
    EXPECT_TRUE(open.swing);
    EXPECT_FALSE(open.held);
}

// [SECTION] Verbs

TEST(PointedVerbs, ByTheOpenWindow) {
    // The verbs need no fixture: `pointed_at` works from the open windows, the inventory and the
    // pointer alone. The potion is the same in each case, so the right verb changes only with the
    // window.
    inventory::Inventory inv;
    inv.items[12] = item(14, 0, 0, 3);
    struct Row {
        const char* window;
        std::int8_t kind;
        const char* right;
    };
    const Row rows[] = {{"trade", 1, "Add"}, {"shop", -1, "Sell"}, {"vault", 2, "Store"}, {"chaos", 3, "Add"}};
    for (const Row& r : rows) {
        windows::Open open;
        open.inventory = true;
        open.shop = windows::Shop{};
        open.shop->name = r.window;
        open.shop->grids.push_back(grid(r.kind, {15, 50}, 4));
        const windows::Pointed p = windows::pointed_at(open, inv, bag(0, 0));
        EXPECT_EQ(p.left, std::optional<std::string>("Move")) << r.window;
        EXPECT_EQ(p.right, std::optional<std::string>(r.right)) << r.window;
        EXPECT_EQ(p.left_edge, 260) << r.window;
    }
    windows::Open alone;
    alone.inventory = true;
    EXPECT_EQ(windows::pointed_at(alone, inv, bag(0, 0)).right, std::optional<std::string>("Use"));
    alone.held = Held{0, 12};
    EXPECT_FALSE(windows::pointed_at(alone, inv, bag(0, 0)).left) << "nothing while an item is held";
}

}  // namespace
