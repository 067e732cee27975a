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
    return {std::uint8_t(group << 4 | (number >> 8 & 0x0F)), std::uint8_t(number), 0, 1, 0};
}

class NpcWindow : public Windows {
protected:
    void answer(std::uint8_t window, std::vector<std::pair<std::uint8_t, Bytes>> items) {
        open().npc = windows::Npc{"Hanzo", 128, 121};
        open().npc_kind = 251;
        w().write_message(online::NetEvent{net::Event{net::Event::WindowOpened{window}}});
        w().write_message(online::NetEvent{net::Event{net::Event::WindowItems{std::move(items)}}});
        frame();
    }
};

TEST_F(NpcWindow, TheShopsWaresFillItsGrid) {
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
    EXPECT_EQ(placed("newui_item_box.OZT").size(), 64u + 120u) << "drawn beside the inventory";
}

TEST_F(NpcWindow, TheVaultKeepsItsExtensionParked) {
    answer(2, {{5, record(14, 13)}, {125, record(14, 14)}});
    ASSERT_TRUE(open().shop);
    EXPECT_EQ(open().shop->name, "vault");
    EXPECT_EQ(open().shop->grids[0].items.size(), 1u);
    ASSERT_TRUE(open().shop->stash);
    EXPECT_EQ(open().shop->stash->items.count(5), 1u) << "slot 125 is the extension's cell 5";
    EXPECT_EQ(open().shop->stash->base, 120);
}

TEST_F(NpcWindow, AListAfterTheTalkEndedIsNotShown) {
    w().write_message(online::NetEvent{net::Event{net::Event::WindowItems{{{0, record(14, 3)}}}}});
    frame();
    EXPECT_FALSE(open().shop);
    EXPECT_FALSE(w().resource<hud::Typing>().npc);
}

TEST_F(NpcWindow, AnItemOnThePointerWhoseCellEmptiedIsLetGo) {
    inv().items[12] = support::item(14, 3);
    open().held = windows::Held{0, 12};
    frame();
    EXPECT_TRUE(open().held);
    inv().items.erase(12);
    frame();
    EXPECT_FALSE(open().held);
}

}  // namespace
}  // namespace windows_test
