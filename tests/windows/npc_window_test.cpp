// The NPC window the server's answers open: its wares in the grid, the vault split into its
// extension, entries that do not decode or have no cell, a list after the talk ended, the
// NPC-talk flag and the item on the pointer whose cell emptied.
#include "windows_fixture.hpp"

#include "net/event.hpp"
#include "vocab/online/online.hpp"

namespace windows_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A five-byte item record of kind (group, number).
Bytes record(std::uint8_t group, std::uint16_t number) {
    // The group fills the high four bits of the first byte, bits 8 to 11 of the number the low
    // four, and the rest of the number the second byte. record(14, 3) gives 0xE0, 0x03, 0, 1, 0.
    // Numbers above 4095 would lose their upper bits.
    return {std::uint8_t(group << 4 | (number >> 8 & 0x0F)), std::uint8_t(number), 0, 1, 0};
}

class NpcWindow : public Windows {
protected:
    // Plays a whole opening. The talk is set first, since a list without one is not shown; then
    // the window's kind and its items are queued in that order and handled within a single frame.
    void answer(std::uint8_t window, std::vector<std::pair<std::uint8_t, Bytes>> items) {
        open().npc = windows::Npc{"Hanzo", 128, 121};
        open().npc_kind = 251;
        w().write_message(online::NetEvent{net::Event{net::Event::WindowOpened{window}}});
        w().write_message(online::NetEvent{net::Event{net::Event::WindowItems{std::move(items)}}});
        frame();
    }
};

TEST_F(NpcWindow, TheShopsWaresFillItsGrid) {
    // Five entries leave two items. Slot 9 comes twice, slot 130 lies past the 120 cells, and the
    // entry for slot 20 has one byte instead of a full record.
    answer(0, {{0, record(14, 3)}, {9, record(0, 5)}, {9, record(14, 1)}, {130, record(14, 3)}, {20, {0x12}}});
    ASSERT_TRUE(open().shop);
    const windows::Shop& s = *open().shop;
    EXPECT_EQ(s.name, "shop");
    EXPECT_TRUE(s.repairs) << "the blacksmith repairs";
    ASSERT_EQ(s.grids.size(), 1u);
    EXPECT_EQ(s.grids[0].kind, -1);
    EXPECT_EQ(s.grids[0].items.size(), 2u) << "the cut record and the slot past the cells are dropped";
    EXPECT_EQ(s.grids[0].items.at(9).number, 1) << "a later entry for a slot wins";
    EXPECT_TRUE(open().inventory);
    EXPECT_TRUE(w().resource<hud::Typing>().npc);
    // 64 boxes are the bag's 8 x 8 cells and 120 the shop's, so both grids must be drawn in the
    // same frame.
    EXPECT_EQ(placed("newui_item_box.OZT").size(), 64u + 120u) << "drawn beside the inventory";
}

TEST_F(NpcWindow, TheVaultKeepsItsExtensionParked) {
    // Slots below 120 are the vault's own cells; from 120 on they count into the extension, so 125
    // becomes 125 - 120 = 5. Both items end at cell 5, each in its own grid.
    answer(2, {{5, record(14, 13)}, {125, record(14, 14)}});
    ASSERT_TRUE(open().shop);
    EXPECT_EQ(open().shop->name, "vault");
    EXPECT_EQ(open().shop->grids[0].items.size(), 1u);
    ASSERT_TRUE(open().shop->stash);
    EXPECT_EQ(open().shop->stash->items.count(5), 1u) << "slot 125 is the extension's cell 5";
    EXPECT_EQ(open().shop->stash->base, 120);
}

TEST_F(NpcWindow, AListAfterTheTalkEndedIsNotShown) {
    // No talk is set and no window was opened, so the list arrives on its own and must leave the
    // state alone.
    w().write_message(online::NetEvent{net::Event{net::Event::WindowItems{{{0, record(14, 3)}}}}});
    frame();
    EXPECT_FALSE(open().shop);
    EXPECT_FALSE(w().resource<hud::Typing>().npc);
}

TEST_F(NpcWindow, AnItemOnThePointerWhoseCellEmptiedIsLetGo) {
    inv().items[12] = support::item(14, 3);
    // A hold names a grid and a slot, not the item itself, so it has to be checked against the
    // inventory as that changes. The first frame shows that it survives while the cell is filled.
    open().held = windows::Held{0, 12};
    frame();
    EXPECT_TRUE(open().held);
    inv().items.erase(12);
    frame();
    EXPECT_FALSE(open().held);
}

// [SECTION] The server's move and sale answers

class Answers : public NpcWindow {
protected:
    // Runs a frame after queuing the answer, so its effects can be read as soon as this returns.
    void event(net::Event e) {
        w().write_message(online::NetEvent{std::move(e)});
        frame();
    }
    // The vault with one item, its extension parked.
    void vault_with(std::uint8_t cell) {
        // Set before the list that builds the window arrives. The one item lies in the vault's own
        // cells, yet the tests below expect a parked extension.
        w().resource_mut<windows::Hero>()->vault_ext = true;
        answer(2, {{cell, record(14, 13)}});
    }
};

TEST_F(Answers, AVaultItemTakenOutLeavesItsCellAndOneMovedInShows) {
    vault_with(3);
    // The answer that follows tells only where the item went. The cell it left, slot 3 of grid 2,
    // is known from this wait alone.
    open().waiting = windows::Held{2, 3};
    event(net::Event{net::Event::ItemMoved{0, 20, record(14, 13)}});
    EXPECT_FALSE(open().waiting);
    EXPECT_FALSE(open().shop->grids[0].items.contains(3)) << "taken out of the vault";
    ASSERT_TRUE(open().shop->stash);
    // Nothing is being waited for now, so this covers an item that appears in the vault without a
    // cell to clear. Slot 130 gives cell 130 - 120 = 10 of the extension.
    event(net::Event{net::Event::ItemMoved{2, 130, record(14, 14)}});
    ASSERT_TRUE(open().shop->stash->items.contains(10)) << "vault slot 130 is the extension's cell 10";
    event(net::Event{net::Event::ItemMoved{2, 7, record(14, 14)}});
    EXPECT_TRUE(open().shop->grids[0].items.contains(7));
}

TEST_F(Answers, AnItemBackInTheBagShowsInTheOwnStoreItMirrors) {
    open().inventory = true;  // the store closes with the inventory
    open().shop = windows::Shop{};
    open().shop->name = "store";
    windows::Grid store;  // as the trade windows build it: its cells counted in wire slots (204 as 152)
    store.kind = 4, store.base = 152, store.rows = 4;
    open().shop->grids.push_back(store);
    // Taken as it stands, 160 would look like the store's cell 160 - 152 = 8, inside its four
    // rows. Inventory slots must therefore be converted to wire slots before they are compared
    // with the base.
    event(net::Event{net::Event::ItemMoved{0, 160, record(14, 2)}});
    ASSERT_TRUE(open().shop);
    EXPECT_TRUE(open().shop->grids[0].items.empty()) << "slot 160 lies in an extension bag, not in the store";
    // Slot 204 counts as 152, so 210 counts as 158, which is 6 past the store's base.
    event(net::Event{net::Event::ItemMoved{0, 210, record(14, 1)}});
    EXPECT_EQ(open().shop->grids[0].items.size(), 1u);
    EXPECT_TRUE(open().shop->grids[0].items.contains(6)) << "inventory slot 210 is the store's cell 6";
}

TEST_F(Answers, ARefusedMoveOnlyEndsTheWait) {
    vault_with(3);
    open().waiting = windows::Held{2, 3};
    // An empty record marks the refusal. The slot beside it then means nothing and must not be
    // written to.
    event(net::Event{net::Event::ItemMoved{0, 0, std::nullopt}});
    EXPECT_FALSE(open().waiting);
    EXPECT_TRUE(open().shop->grids[0].items.contains(3));
}

TEST_F(Answers, AMoveAnswerForASlotOutsideTheGridIsDropped) {
    vault_with(3);
    // 250 - 120 = 130, so the slot passes as one of the extension and has to be stopped by the
    // grid's own size.
    event(net::Event{net::Event::ItemMoved{2, 250, record(14, 14)}});
    ASSERT_TRUE(open().shop->stash);
    EXPECT_TRUE(open().shop->stash->items.empty()) << "cell 130 lies past the extension's 120 cells";
}

TEST_F(Answers, ASaleTakesTheItemAndSetsTheZen) {
    answer(0, {{0, record(14, 3)}});
    inv().items[20] = support::item(0, 0);
    // The sale's answer carries an amount and a result but no slot, so the item to remove is found
    // through this wait.
    open().waiting = windows::Held{0, 20};
    event(net::Event{net::Event::WindowAmount{5000, true}});
    EXPECT_FALSE(inv().items.contains(20));
    EXPECT_EQ(stats().zen, 5000u);
    EXPECT_FALSE(open().waiting);
    inv().items[21] = support::item(0, 0);
    open().waiting = windows::Held{0, 21};
    // Even a failed sale must end the wait, as a later sale is held back while one is pending.
    event(net::Event{net::Event::WindowAmount{5000, false}});
    EXPECT_TRUE(inv().items.contains(21)) << "a failed sale keeps the item";
    EXPECT_FALSE(open().waiting);
}

}  // namespace
}  // namespace windows_test

namespace windows_test {
namespace {

// [SECTION] NPC windows stand alone in the right column

TEST_F(NpcWindow, TheVaultClosesTheSidePanesAndADockedWindowClosesAnNpcSidePane) {
    // One pane docked at the side and one floating, to show that the vault closes both sorts.
    auto& panes = *w().resource_mut<ui::Panes>();
    panes.side("quest");
    panes.open("friends", {10, 10}, {100, 100});
    answer(2, {{5, record(14, 13)}});
    EXPECT_FALSE(w().resource<ui::Panes>().is_open("quest"));
    EXPECT_FALSE(w().resource<ui::Panes>().is_open("friends"));
    // Which side gives way depends on what is docked. Here an NPC window already stands, so the
    // pane goes; in the next test only the hero's own windows are open, and they go instead.
    w().resource_mut<ui::Panes>()->side("soldier");  // an NPC side window
    frame();
    EXPECT_FALSE(w().resource<ui::Panes>().is_open("soldier")) << "the docked vault stays";
    EXPECT_TRUE(open().shop);
}

TEST_F(NpcWindow, AnNpcSidePaneClosesTheInventoryAndTheCharacterWindow) {
    open().inventory = open().character = true;
    open().held = windows::Held{0, 12};
    w().resource_mut<ui::Panes>()->side("soldier");
    frame();
    EXPECT_FALSE(open().inventory);
    EXPECT_FALSE(open().character);
    EXPECT_FALSE(open().held);
    // The NPC-talk flag also follows an NPC's side pane, not just a docked shop or vault.
    EXPECT_TRUE(w().resource<hud::Typing>().npc);
}

}  // namespace
}  // namespace windows_test
