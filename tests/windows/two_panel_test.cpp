// The two-panel layout: the panels at the right edge of a 640 x 480 screen (cell 34, panels
// 60-348 and 352-640) as the running plug-in draws them, the tabs and close buttons clicked,
// and pieces drawn directly into chosen panel geometry.
#include "windows_fixture.hpp"

#include <functional>

#include "vorn/files.hpp"
#include "windows/build.hpp"
#include "windows/nodes.hpp"

namespace windows_test {
namespace {

using windows::Pane;
const Pane EQUIP = Pane::of(Pane::Kind::Equip), BAG = Pane::of(Pane::Kind::Bag), STATS = Pane::of(Pane::Kind::Stats),
           NONE = Pane::of(Pane::Kind::None);

// The default place is the one used in the first shop column; the vault's second grid in vault()
// sits at -175, which is one column of 190 further left.
windows::Grid grid(std::int8_t kind, std::int32_t rows, glm::vec2 at = {15, 36}) {
    windows::Grid g;
    g.kind = kind;
    g.rows = rows;
    g.at = at;
    return g;
}

// Resource: a drawing the next frame makes with the windows' building blocks.
struct Direct {
    // Empty when there is nothing to draw; the system added in SetUp empties it again after use.
    std::function<void(windows::internal::Nodes&)> draw;
};

// Runs the windows plug-in with the two-panel display switched on. A test either sets the open
// state and lets the plug-in choose the geometry, through show() and vault(), or hands a finished
// geometry to draw_direct(). Both ways end in ordinary nodes, which are then found by picture,
// component or text.
class TwoPanels : public Windows {
protected:
    void SetUp() override {
        Windows::SetUp();
        app.init_resource<Direct>();
        app.add_systems(engine::app::Update, [](engine::ecs::Commands c, assets::Loader l, engine::ecs::ResMut<Direct> d) {
            if (!d.read().draw) return;
            windows::internal::Nodes n(c, l, vorn::data_dir() / "Interface", {});
            // The drawing is taken out and the resource cleared before it runs, so each one is
            // made once. The explicit null is needed because a moved-from std::function may still
            // hold something.
            auto draw = std::move(d->draw);
            d->draw = nullptr;
            draw(n);
        });
        display().two_panel = true;
        stats().class_ = 1;
    }
    // Sets the panes asked for, but the plug-in may change them while they settle: with the
    // character window open, Equip comes back as Stats.
    void show(std::array<Pane, 2> panes) {
        open().inventory = true;
        open().panes = panes;
        frame(2);  // the panes settle, then the panels are drawn
    }
    // Opens a vault with its extension beside it, the vault in the left panel and the bag in the
    // right. The row count is the main grid's alone; the extension keeps 15. The scroll is set
    // once the panels stand, its first number being the left panel's, and takes two more frames to
    // show.
    void vault(std::int32_t rows, std::uint8_t scroll) {
        windows::Shop s;
        s.name = "vault";
        s.grids = {grid(2, rows)};
        s.stash = grid(-5, 15, {-175, 36});
        open().shop = s;
        show({Pane::dock(2), BAG});
        open().scroll = {scroll, 0};
        frame(2);
    }
    // Draws `open` with the geometry it holds, directly.
    void draw_direct(const windows::Open& o) {
        // The drawing runs in a later frame, after the caller's state may be gone, so it holds its
        // own copy. That copy sits behind a shared pointer, which keeps the function copyable as
        // std::function demands. Class, level and extensions are read now, not when it draws.
        w().resource<Direct>().draw = [o = std::make_shared<const windows::Open>(o), ext = inv().extensions,
                                       cls = stats().class_, lvl = stats().level](windows::internal::Nodes& n) {
            const windows::Vault v;
            const windows::BuildInput in{*o, v, cls, lvl, ext, 0, false};
            windows::internal::optimized(n, in, windows::docks(*o));
        };
        frame();
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (Entity e : parts())
            if (const auto* t = w().try_get<engine::ui::Text>(e)) out.push_back(t->text);
        return out;
    }
    // Matches a whole text, not a part of one, so "rows 1-8 of 8" is not met by "rows 1-8 of 15".
    bool shows_text(std::string_view s) {
        const auto all = texts();
        return std::ranges::find(all, s) != all.end();
    }
    // Clicks the centre of a node.
    void press(Entity e) {
        // The node's place is read from its layout, so frames must have run since it was made. The
        // frame after the click lets the plug-in act on it.
        const hud::Virt v = at(e);
        click({(v.left + v.right) / 2, (v.top + v.bottom) / 2});
        frame();
    }
};

// Each panel is 288 wide: eight cells of 34 make 272, with 8 left on either side. That puts the
// bag's first cell at 352 + 8 = 360. The 64 item boxes are the bag's 8 x 8 alone; the equipment
// adds none.
TEST_F(TwoPanels, BothPanelsAtTheRightEdge) {
    show({EQUIP, BAG});
    EXPECT_EQ(placed("newui_msgbox_back.OZJ"), (std::vector<hud::Virt>{{60, 0, 348, 429}, {352, 0, 640, 429}}));
    ASSERT_TRUE(open().opt);
    EXPECT_EQ(open().opt->cell, 34);
    EXPECT_EQ(placed("newui_item_box.OZT").size(), 64u);
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 360, 39.2f)) << "the bag's first cell";
    // Three tabs in each panel: the left one ends at 344, the right one (at the edge) at 636.
    EXPECT_EQ(with<windows::Tab>().size(), 6u);
    const auto tab = picture_at("newui_guild_tab04.OZT", 67, 1);
    ASSERT_TRUE(tab);
    // From the left panel's end at 344, 49 stay free after the tabs, and two gaps of 1 lie between
    // them: (344 - 49 - 67 - 2) / 3 is about 75.3 for each tab.
    EXPECT_NEAR(at(*tab).width(), (344.0f - 49 - 67 - 2) / 3, 0.01f);
    EXPECT_EQ(get<engine::ui::ImageNode>(*tab).rect, (engine::ui::Rect{{0, 66}, {168, 132}})) << "the current tab";
}

TEST_F(TwoPanels, APanelShowingNoneDrawsNothing) {
    show({NONE, BAG});
    EXPECT_EQ(placed("newui_msgbox_back.OZJ"), (std::vector<hud::Virt>{{352, 0, 640, 429}}));
}

// Here the left panel ends at 320, so its tabs reckon from 316: (316 - 49 - 7 - 2) / 3 = 86. With
// a gap of 1 they start at 7, 94 and 181. The right panel shows none and adds no tabs.
TEST_F(TwoPanels, ThreeTabsInAPanelThatDoesNotReachTheEdge) {
    windows::Open o;
    o.inventory = true;
    o.edge = 640;
    o.opt = windows::TwoPanel{{windows::Rect{0, 0, 320, 429}, windows::Rect{330, 0, 630, 429}}, {0, 0}, 20};
    o.panes = {EQUIP, NONE};
    draw_direct(o);
    std::vector<float> xs;
    for (Entity e : with<windows::Tab>()) {
        xs.push_back(at(e).left);
        EXPECT_FLOAT_EQ(at(e).width(), 86);
    }
    // Sorted because the order in which a query yields entities says nothing about their places.
    std::ranges::sort(xs);
    EXPECT_EQ(xs, (std::vector<float>{7, 94, 181}));
}

// Some labels have a short form for narrow tabs, and the widths sit on both sides of the switch:
// the store's changes at 80, the mix's and the market's at 90. The limit itself already takes the
// long form.
TEST(TabLabels, ByPaneAndWidth) {
    using windows::internal::tab_label;
    struct Row {
        Pane pane;
        std::uint8_t own;
        float w;
        const char* want;
    };
    const Row rows[] = {
        {EQUIP, windows::OWN_NONE, 50, "Equip"},         {STATS, windows::OWN_NONE, 50, "Stats"},
        {BAG, windows::OWN_NONE, 50, "Bag"},             {Pane::pack(1), windows::OWN_NONE, 50, "1-2"},
        {Pane::pack(2), windows::OWN_NONE, 50, "3-4"},   {Pane::dock(2), windows::OWN_NONE, 50, "Vault"},
        {Pane::dock(-5), windows::OWN_NONE, 50, "Vault+"}, {Pane::dock(4), windows::OWN_STORE, 79.9f, "Store"},
        {Pane::dock(3), windows::OWN_MIX, 89.9f, "Mix"}, {Pane::dock(3), windows::OWN_MIX, 90, "Chaos Machine"},
        {Pane::dock(-6), windows::OWN_MARKET, 89.9f, "Market"}, {Pane::dock(-6), windows::OWN_MARKET, 90, "Grand Market"},
    };
    for (const Row& r : rows) EXPECT_EQ(tab_label(r.pane, r.own, r.w), r.want) << r.want;
    EXPECT_NE(tab_label(Pane::dock(4), windows::OWN_STORE, 80), "Store") << "from 80 the game text";
}

// Eight of the 15 rows are visible, so 7 is the last scroll position and shows rows 8 to 15.
TEST_F(TwoPanels, TheVaultScrolledToItsEnd) {
    vault(15, 7);
    EXPECT_TRUE(shows_text("rows 8-15 of 15"));
    EXPECT_EQ(with<windows::VaultLine>().size(), 2u);
    // The thumb: 64 x 34 / 15 high, at the bottom of the track (39.2 + 272).
    std::optional<hud::Virt> thumb;
    // The thumb is told apart from the other coloured parts by its width of 5; another coloured
    // part of that width in these panels would be mistaken for it.
    for (Entity e : parts())
        if (w().has<engine::ui::BackgroundColor>(e) && at(e).width() == 5) thumb = at(e);
    ASSERT_TRUE(thumb);
    EXPECT_NEAR(thumb->bottom, 39.2f + 272, 0.01f);
    EXPECT_NEAR(thumb->height(), 64 * 34 / 15.0f, 0.01f);
}

// The vault's four rows are raised to the eight a panel shows, in the text and in the thumb alike:
// 272 x 8 / 8 fills the track, where dividing by 4 would make it twice as long as the track.
TEST_F(TwoPanels, AShortGridCountsAsEightRows) {
    vault(4, 0);
    EXPECT_TRUE(shows_text("rows 1-8 of 8"));
    for (Entity e : parts())
        if (w().has<engine::ui::BackgroundColor>(e) && at(e).width() == 5) { EXPECT_NEAR(at(e).height(), 272, 0.01f) << "the thumb fills the track"; }
}

TEST_F(TwoPanels, TheVaultZenEndsLeftOfItsButtons) {
    // At cell 34 the three buttons start 143.8 into the money bar: the amount, right-aligned,
    // must end before the first of them rather than under the deposit and withdraw labels.
    vault(15, 0);
    std::optional<hud::Virt> zen;
    // The vault has two text lines, and number 1 is the one with the zen.
    for (Entity e : with<windows::VaultLine>())
        if (get<windows::VaultLine>(e).line == 1) zen = at(e);
    const auto deposit = placed("newui_Bt_money01.OZT");
    ASSERT_TRUE(zen);
    ASSERT_EQ(deposit.size(), 1u);
    EXPECT_LE(zen->right, deposit[0].left);
    EXPECT_NEAR(zen->width(), 143.75f, 0.01f) << "as wide as ever, so a long amount stays on one line";
}

TEST_F(TwoPanels, TheVaultExtensionPaneHasNoZenOrButtons) {
    vault(15, 0);
    // Only the left pane changes; the same shop stays open with both its grids. The extension is
    // therefore a matter of which pane is shown, not of a different shop.
    open().panes = {Pane::dock(-5), BAG};
    frame(2);
    ASSERT_TRUE(open().ext_shown());
    EXPECT_TRUE(shows_text("rows 1-8 of 15"));
    EXPECT_TRUE(with<windows::VaultLine>().empty());
    EXPECT_TRUE(placed("newui_Bt_money01.OZT").empty());
    EXPECT_EQ(placed("newui_item_box.OZT").size(), 128u) << "its 8 x 8 window and the bag";
    // Left of 348 is the left panel. Its X now closes just the panel, whereas over the vault
    // itself it closes the shop.
    for (Entity e : with<windows::ExitButton>())
        if (at(e).left < 348) { EXPECT_EQ(get<windows::ExitButton>(e).code, windows::ExitButton::Code::Slot); }
}

// The number beside the code is the panel's, 0 for the left and 1 for the right, so the bag's X
// closes panel 1.
TEST_F(TwoPanels, ExitCodesOfThePanels) {
    vault(15, 0);
    std::vector<windows::ExitButton> codes;
    for (Entity e : with<windows::ExitButton>()) codes.push_back(get<windows::ExitButton>(e));
    const windows::ExitButton shop_x{windows::ExitButton::Code::Shop, 0}, bag_x{windows::ExitButton::Code::Slot, 1};
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_NE(std::ranges::find(codes, shop_x), codes.end()) << "the vault's X closes the shop";
    EXPECT_NE(std::ranges::find(codes, bag_x), codes.end());
}

// Without a shop the store button is missing at level 5 and there at 6, and the repair button has
// joined it by level 50. A shop hides both, except that the hero's own store keeps the store
// button, now with the closing picture.
TEST_F(TwoPanels, BagButtonsByLevelAndShop) {
    struct Row {
        std::uint16_t level;
        std::optional<std::string> shop;
        bool store, repair;
        const char* store_picture;
    };
    const Row rows[] = {
        {5, std::nullopt, false, false, nullptr},
        {6, std::nullopt, true, false, "newui_Bt_openshop.OZT"},
        {50, std::nullopt, true, true, "newui_Bt_openshop.OZT"},
        {60, "shop", false, false, nullptr},
        {60, "store", true, false, "newui_Bt_closeshop.OZT"},
    };
    for (const Row& r : rows) {
        // Starts each row from a fresh state, since a shop left from the row before would change
        // which buttons appear.
        open() = {};
        stats().level = r.level;
        if (r.shop) {
            windows::Shop s;
            s.name = *r.shop;
            s.grids = {grid(*r.shop == "store" ? 4 : -1, *r.shop == "store" ? 4 : 15)};
            open().shop = s;
        }
        show({EQUIP, BAG});
        const auto stores = with<windows::WinButton>();
        const bool store = std::ranges::any_of(stores, [&](Entity e) { return get<windows::WinButton>(e) == windows::WinButton::Store; });
        EXPECT_EQ(store, r.store) << r.level;
        EXPECT_EQ(!placed("newui_repair_00.OZT").empty(), r.repair) << r.level;
        if (r.store_picture) { EXPECT_EQ(placed(r.store_picture).size(), 1u) << r.level; }
    }
}

// Each pack pane holds two bags, 1 and 2 or 3 and 4. With one extension bag 1 is unlocked and
// draws its 32 cells, while the other three draw a numbered marking and the notice in place of
// cells.
TEST_F(TwoPanels, PacksShowTheirBagsUnlockedOrLocked) {
    inv().extensions = 1;
    show({Pane::pack(1), Pane::pack(2)});
    EXPECT_TRUE(shows_text("Pack 1"));
    EXPECT_EQ(placed("newui_item_box.OZT").size(), 32u) << "bag 1 only";
    for (const char* n : {"newui_item_add_marking_no02.OZT", "newui_item_add_marking_no03.OZT", "newui_item_add_marking_no04.OZT"})
        EXPECT_EQ(placed(n).size(), 1u) << n;
    EXPECT_TRUE(placed("newui_item_add_marking_no01.OZT").empty());
    EXPECT_EQ(std::ranges::count(texts(), "Magic Backpack in the Coin Shop"), 3);
}

TEST_F(TwoPanels, TheEquipPaneAndTheGladiatorsHelm) {
    show({EQUIP, BAG});
    EXPECT_EQ(placed("newui_item_cap.OZT").size(), 1u);
    ASSERT_EQ(with<windows::SetHeader>().size(), 1u);
    const auto character = picture_at("newui_btn_empty.OZT", 68, 394.325f);
    ASSERT_TRUE(character) << "the character button";
    EXPECT_EQ(get<windows::WinButton>(*character), windows::WinButton::Character);
    // Class 4 has no helm slot, so its picture must go while the two ring slots stay.
    stats().class_ = 4;
    open().scroll = {0, 0};
    frame();
    EXPECT_TRUE(placed("newui_item_cap.OZT").empty());
    EXPECT_EQ(placed("newui_item_ring.OZT").size(), 2u);
}

TEST_F(TwoPanels, TheCharacterWindowGoesIntoTheStatsPanel) {
    open().character = true;
    show({EQUIP, BAG});
    // Equip was asked for, but the open character window has taken its panel and left the bag
    // alone.
    ASSERT_EQ(open().panes, (std::array<Pane, 2>{STATS, BAG}));
    const auto buttons = with<windows::StatButton>();
    ASSERT_EQ(buttons.size(), 4u);
    for (Entity e : buttons) EXPECT_LT(at(e).right, 348) << "in the left panel";
    // The buttons follow the Stats pane when it is put on the right, so their places must come
    // from the panel that holds it and not from a fixed side.
    open().panes = {BAG, STATS};
    frame(2);
    for (Entity e : with<windows::StatButton>()) EXPECT_GT(at(e).left, 352) << "in the right panel";
}

TEST_F(TwoPanels, TabsAndClosingButtonsWhenClicked) {
    show({EQUIP, BAG});
    frame(2);  // laid out
    std::optional<Entity> bag_tab;
    // Both panels have a tab for the bag; this is the one in panel 0, which shows the equipment at
    // first. As the bag is already open on the right, choosing it here swaps the two rather than
    // showing it twice.
    for (Entity e : with<windows::Tab>())
        if (get<windows::Tab>(e) == windows::Tab{0, BAG}) bag_tab = e;
    ASSERT_TRUE(bag_tab);
    press(*bag_tab);
    EXPECT_EQ(open().panes, (std::array<Pane, 2>{BAG, EQUIP})) << "the panels swap";
    frame(2);
    // One click for each panel. The button is looked up anew each round, after two frames, because
    // closing a panel changes which buttons exist. Whichever is found last will do, as both must
    // be closed in the end.
    for (int i = 0; i < 2; ++i) {
        std::optional<Entity> x;
        for (Entity e : with<windows::ExitButton>()) x = e;
        ASSERT_TRUE(x);
        press(*x);
        frame(2);
    }
    EXPECT_FALSE(open().inventory) << "both panels closed";
}

}  // namespace
}  // namespace windows_test
