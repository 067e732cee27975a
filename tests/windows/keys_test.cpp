// The window keys over a plain state: each key's condition and effect, what the game menu
// and the chat line hold back, Esc's order of closing, the rule that a docked shop window
// closes with the inventory, the tabs' pane rules and the wheel's rows.
#include <gtest/gtest.h>

#include "support/items/item.hpp"
#include "windows/keys.hpp"

namespace {

using namespace windows;

// The first number is the grid's kind and the second its row count. The items stay empty, so a
// test that needs an occupied grid fills it afterwards.
Grid grid(std::int8_t kind, std::int32_t rows) {
    Grid g;
    g.kind = kind;
    g.rows = rows;
    return g;
}

// A Keys is assembled from these fields for one press. The tests read open, menu and panes after
// the press, so the Keys must act on the fixture's own state and not on copies of it. State
// therefore carries over from one press to the next, while outputs such as click, refusals and
// open_store belong to the returned Keys.
class KeySteps : public ::testing::Test {
protected:
    // The braces fill Keys by position, so this order has to match the order of its members.
    Keys keys() { return Keys{open, menu, panes, typing, display, level}; }
    Keys press(Pressed p) {
        Keys k = keys();
        apply_keys(k, p);
        // The rule runs after the keys, so an inventory closed by this press takes its shop along
        // in the same call. press({}) sets no key and lets a test run the rule on state it changed
        // by hand.
        closing_rule(k);
        return k;
    }
    // The pointer to member picks one flag by name and leaves the others at their defaults, so a
    // result can be traced to that single key.
    static Pressed only(bool Pressed::*key) {
        Pressed p;
        p.*key = true;
        return p;
    }
    void shop(std::string name, std::vector<Grid> grids = {}) {
        Shop s;
        s.name = std::move(name);
        s.grids = std::move(grids);
        open.shop = std::move(s);
    }

    Open open;
    menu::Menu menu;
    ui::Panes panes;
    hud::Typing typing;
    hud::Display display;
    std::uint16_t level = 1;
};

TEST_F(KeySteps, InventoryKeyFlipsTheInventoryUnlessAnNpcWindowStandsInTheColumn) {
    open.held = Held{0, 12};
    panes.side("quest");
    press(only(&Pressed::inventory));
    EXPECT_TRUE(open.inventory);
    EXPECT_FALSE(open.held);
    EXPECT_FALSE(panes.is_open("quest")) << "opening the inventory closes the quest pane";
    // The inventory is already open here. The blocked key must leave it open, so the hold applies
    // to closing as well as opening.
    panes.side("soldier");  // an NPC side window
    press(only(&Pressed::inventory));
    EXPECT_TRUE(open.inventory) << "held back by the NPC's window";
    panes.close("soldier");
    press(only(&Pressed::inventory));
    EXPECT_FALSE(open.inventory);
}

TEST_F(KeySteps, CharacterMovesAndBarMenuKeysWaitDuringAnNpcTalk) {
    panes.side("quest");
    press(only(&Pressed::character));
    EXPECT_TRUE(open.character);
    ASSERT_TRUE(panes.rect("quest"));
    EXPECT_EQ(panes.rect("quest")->x0, 260) << "the quest pane floats beside the character window";
    press(only(&Pressed::moves));
    press(only(&Pressed::bar_menu));
    EXPECT_TRUE(menu.move_open);
    EXPECT_TRUE(menu.bar_menu);
    // All three windows are on by now, so a key that got through and flipped its window would turn
    // it off and fail the checks below.
    typing.npc = true;
    press(only(&Pressed::character));
    press(only(&Pressed::moves));
    press(only(&Pressed::bar_menu));
    EXPECT_TRUE(open.character);
    EXPECT_TRUE(menu.move_open);
    EXPECT_TRUE(menu.bar_menu);
}

TEST_F(KeySteps, StoreKeyOpensOrClosesTheOwnStore) {
    // The key only raises a request in the returned Keys; the shop window is put into open
    // separately, as shop() does below.
    EXPECT_TRUE(press(only(&Pressed::store)).open_store);
    typing.field = true;
    EXPECT_FALSE(press(only(&Pressed::store)).open_store) << "a text field has the keyboard";
    typing.field = false;
    // Without an open inventory the closing rule would remove the shop by itself, and the checks
    // could not tell that from the key's work.
    open.inventory = true;
    shop("store");
    open.held = Held{4, 0};
    EXPECT_FALSE(press(only(&Pressed::store)).open_store);
    EXPECT_FALSE(open.shop);
    EXPECT_FALSE(open.held);
    shop("shop");
    EXPECT_FALSE(press(only(&Pressed::store)).open_store) << "another shop window is open";
    EXPECT_TRUE(open.shop);
}

TEST_F(KeySteps, ExpandedInventoryKey) {
    const Keys closed = press(only(&Pressed::expand));
    EXPECT_FALSE(closed.click) << "the inventory is closed";
    EXPECT_FALSE(open.expanded);
    EXPECT_EQ(closed.refusals.size(), 1u) << "it says where the bags open";
    open.inventory = true;
    // The vault's own grid has kind 2 and its extension kind -5. Expanding the inventory moves the
    // -5 grid out of grids and into stash, so it is parked and not lost.
    shop("vault", {grid(2, 15), grid(-5, 15)});
    const Keys k = press(only(&Pressed::expand));
    EXPECT_TRUE(k.click);
    EXPECT_TRUE(open.expanded);
    EXPECT_TRUE(open.shop->stash) << "opening it hides the vault extension";
    open.held = Held{0, 100};
    press(only(&Pressed::expand));
    EXPECT_FALSE(open.expanded);
    EXPECT_FALSE(open.held) << "an item from an extension bag is let go";
}

TEST_F(KeySteps, VaultExtensionKey) {
    open.inventory = true;
    shop("vault", {grid(2, 15)});
    press(only(&Pressed::vault_ext));
    EXPECT_EQ(open.shop->grids.size(), 1u) << "no extension: nothing";
    // With a grid parked in stash the key has something to show: one press brings it out, the next
    // puts it away.
    open.shop->stash = grid(-5, 15);
    press(only(&Pressed::vault_ext));
    EXPECT_TRUE(open.ext_shown());
    press(only(&Pressed::vault_ext));
    EXPECT_FALSE(open.ext_shown());
}

TEST_F(KeySteps, RepairKey) {
    // An empty shop_repairs means that no shop window is open, which differs from false, a
    // merchant who does not repair. The default for all lets most rows leave it out.
    struct Row {
        const char* what;
        std::uint16_t level;
        std::optional<bool> shop_repairs;
        bool shift, on;
        bool all = false;  // everything is repaired
    };
    // Level 50 is the threshold only without a shop window. At a merchant his own flag decides:
    // level 1 is enough if he repairs, and level 90 does not help if he does not. Shift repairs
    // everything at once only at a repairing merchant and then leaves repair mode off; elsewhere
    // it changes nothing.
    const Row rows[] = {
        {"level 49, no NPC window", 49, std::nullopt, false, false},
        {"level 50, no NPC window", 50, std::nullopt, false, true},
        {"a merchant who repairs", 1, true, false, true},
        {"Shift at a merchant who repairs", 1, true, true, false, true},
        {"Shift with no NPC window", 50, std::nullopt, true, true},
        {"a merchant who does not", 90, false, false, false},
    };
    for (const Row& r : rows) {
        // Clearing open drops the shop, repair and swing of the row before, which would otherwise
        // leak into this one.
        open = {};
        open.inventory = true;
        level = r.level;
        if (r.shop_repairs) {
            shop("shop");
            open.shop->repairs = *r.shop_repairs;
        }
        Pressed p = only(&Pressed::repair);
        p.shift = r.shift;
        press(p);
        EXPECT_EQ(open.repair, r.on) << r.what;
        EXPECT_EQ(open.swing, r.all) << r.what;
    }
    open.inventory = false;
    press({});
    EXPECT_FALSE(open.repair) << "repair mode ends with the inventory";
}

TEST_F(KeySteps, TheChatLineAndTheGameMenuHoldKeysBack) {
    typing.chat = true;
    // Both keys go down in one press, so the result shows which of them got through.
    Pressed all = only(&Pressed::inventory);
    all.escape = true;
    press(all);
    EXPECT_FALSE(open.inventory);
    EXPECT_FALSE(menu.game_open) << "not even Esc";
    typing.chat = false;
    // Esc closes the menu in this press, yet the inventory key of the same press stays held back.
    menu.game_open = true;
    press(all);
    EXPECT_FALSE(open.inventory) << "only Esc while the game menu is shown";
    EXPECT_FALSE(menu.game_open);
}

TEST_F(KeySteps, EscapeClosesOneThingAtATime) {
    menu.game_open = menu.options_open = true;
    panes.open("friends", {390, 259}, {250, 170});
    open.inventory = open.expanded = open.character = open.repair = true;
    shop("store");
    const Pressed esc = only(&Pressed::escape);
    // Each condition checks that one thing has closed and that the next in the order is still
    // open, so a press that closes two things fails.
    auto step = [&](const char* what, auto done) {
        press(esc);
        EXPECT_TRUE(done()) << what;
    };
    step("the game menu", [&] { return !menu.game_open && menu.options_open; });
    step("the options window", [&] { return !menu.options_open && panes.is_open("friends"); });
    step("the top pane", [&] { return !panes.is_open("friends") && open.repair; });
    step("repair mode", [&] { return !open.repair && open.shop; });
    step("the personal store", [&] { return !open.shop && open.expanded; });
    step("the expanded inventory", [&] { return !open.expanded && open.character; });
    step("the character window", [&] { return !open.character && open.inventory; });
    step("the inventory", [&] { return !open.inventory && !menu.game_open; });
    step("with nothing open, the game menu", [&] { return menu.game_open; });
    // The menu must be shut first, or Esc would close it and never reach the inventory that the
    // countdown is meant to protect.
    menu.game_open = false;
    menu.leave = 3;
    open.inventory = true;
    press(esc);
    EXPECT_TRUE(open.inventory) << "a leave counting down keeps Esc";
}

// The Move list goes before any window, even one opened over it.
TEST_F(KeySteps, EscapeHidesTheMoveListBeforeTheWindowOnTop) {
    menu.move_open = true;
    panes.open(menu::MOVE_PANE, {1, 1}, {230, 427});
    // This pane is opened last and so lies above the Move list, which makes the list's precedence
    // visible.
    panes.open("item help", {0, 1}, {184, 300});
    press(only(&Pressed::escape));
    EXPECT_FALSE(menu.move_open) << "the Move list first";
    EXPECT_TRUE(panes.is_open("item help"));
    panes.close(menu::MOVE_PANE);  // as the menu's system follows the list
    press(only(&Pressed::escape));
    EXPECT_FALSE(panes.is_open("item help")) << "then the window on top";
}

TEST_F(KeySteps, AShopClosesWithTheInventoryUnlessItsMixBoxHoldsItems) {
    open.inventory = true;
    shop("chaos", {grid(3, 4)});
    open.shop->grids[0].items[0] = support::item(14, 13);
    open.npc = Npc{"Chaos Goblin", 1, 2};
    // The window is closed by hand, without a key, so the refusal and the reopening come from the
    // closing rule. An item left in the mix box turns the closing back.
    open.inventory = false;
    Keys k = press({});
    EXPECT_TRUE(open.inventory) << "the inventory opens again";
    EXPECT_TRUE(open.shop);
    EXPECT_EQ(k.refusals.size(), 1u);
    open.shop->grids[0].items.clear();
    open.inventory = false;
    // With the box empty, everything tied to the shop has to go in one press: the held item, both
    // modes and the talk.
    open.repair = open.mixing = true;
    open.held = Held{3, 0};
    const Keys closed = press({});
    EXPECT_FALSE(open.shop);
    EXPECT_FALSE(open.held);
    EXPECT_FALSE(open.repair || open.mixing);
    EXPECT_FALSE(open.npc) << "the talk ends";
    EXPECT_EQ(open.talk_window, 255);
    EXPECT_TRUE(closed.refusals.empty());
}

// A talk with no shop yet must survive a closed inventory, or it would end before its window could
// open. The next test is the counterpart, where Esc closes an open inventory and the talk goes
// with it.
TEST_F(KeySteps, ATalkWaitsForItsWindowWithTheInventoryClosed) {
    open.npc = Npc{"Hanzo", 5, 6};
    press({});
    EXPECT_TRUE(open.npc) << "the store list that opens the window is still to come";
}

TEST_F(KeySteps, EscapeEndsAPendingTalkWithoutAShop) {
    open.inventory = true;
    open.npc = Npc{"Pasi", 5, 6};
    press(only(&Pressed::escape));
    EXPECT_FALSE(open.inventory);
    EXPECT_FALSE(open.npc) << "the dialog closes";
}

TEST(WindowTabs, PressedTabRules) {
    const Pane equip = Pane::of(Pane::Kind::Equip), bag = Pane::of(Pane::Kind::Bag), stats = Pane::of(Pane::Kind::Stats),
               none = Pane::of(Pane::Kind::None);
    using P = std::array<Pane, 2>;
    // now and want hold what panels 0 and 1 show, panel is the index of the panel whose tab was
    // pressed, and pane is what that tab stands for.
    struct Row {
        const char* what;
        P now;
        std::uint8_t panel;
        Pane pane;
        P want;
    };
    // The order of the cases matters. Two packs count as the same kind even with different
    // numbers, so pack 2 replaces the bag in panel 1 and pack 1 stays. An empty other panel is
    // filled before the pressed panel gives up its content: stats pressed in panel 0 lands in
    // panel 1.
    const Row rows[] = {
        {"the panel shows it already", {equip, bag}, 0, equip, {equip, bag}},
        {"the other panel shows it: swap", {equip, bag}, 0, bag, {bag, equip}},
        {"the other shows the same kind: this panel takes it", {Pane::pack(1), bag}, 1, Pane::pack(2), {Pane::pack(1), Pane::pack(2)}},
        {"the other is empty: it takes it", {equip, none}, 0, stats, {equip, stats}},
        {"otherwise this panel takes it", {equip, bag}, 1, stats, {equip, stats}},
    };
    for (const Row& r : rows) EXPECT_EQ(pressed_tab(r.now, r.panel, r.pane), r.want) << r.what;
}

TEST(WindowWheel, RowsOfAFramesWheel) {
    using engine::input::MouseScrollUnit;
    using engine::input::MouseWheel;
    struct Row {
        std::vector<MouseWheel> wheel;
        std::int32_t rows;
    };
    // Thirty pixels make a row, with halves rounded away from zero: 14/30 gives 0, 15/30 gives 1,
    // 44/30 gives 1 and -45/30 gives -2. A line counts as one row, and the events of a frame add
    // up, so one line and -30 pixels cancel out.
    const Row rows[] = {
        {{{MouseScrollUnit::Pixel, 0, 14}}, 0},
        {{{MouseScrollUnit::Pixel, 0, 15}}, 1},
        {{{MouseScrollUnit::Pixel, 0, 44}}, 1},
        {{{MouseScrollUnit::Pixel, 0, -45}}, -2},
        {{{MouseScrollUnit::Line, 0, 1}, {MouseScrollUnit::Line, 0, 2}}, 3},
        {{{MouseScrollUnit::Line, 0, 1}, {MouseScrollUnit::Pixel, 0, -30}}, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(wheel_rows(r.wheel), r.rows);
}

}  // namespace
