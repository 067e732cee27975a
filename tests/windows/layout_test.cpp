// The classic window layout in the running plug-in: what each column draws and where, the
// buttons that depend on the hero's level and the open shop window, the extension bags, the
// stat boxes, rebuilding only on a change, and the character window's geometry tables.
#include "windows_fixture.hpp"

#include "support/digest/digest.hpp"
#include "windows/build.hpp"
#include "windows/nodes.hpp"

namespace windows_test {
namespace {

using windows::WinButton;

// The position is relative to the left edge of the shop's column: {15, 36} in a column at 260 puts
// the first cell at 275, 36.
windows::Grid grid(std::int8_t kind, glm::vec2 at, std::int32_t rows, std::uint8_t base = 0) {
    windows::Grid g;
    g.kind = kind;
    g.at = at;
    g.rows = rows;
    g.base = base;
    return g;
}

windows::Shop shop(std::string name, std::vector<windows::Grid> grids) {
    windows::Shop s;
    s.name = std::move(name);
    s.grids = std::move(grids);
    return s;
}

// These tests run whole frames of the plug-in and then look up the nodes it made, by picture,
// position or component.
class Classic : public Windows {
protected:
    // The level and class are written before the frame, so the first build already sees them. The
    // class is set on each call, so a class written earlier is overwritten unless it is passed in.
    void inventory_open(std::uint16_t level, std::uint32_t class_number = 1) {
        stats().level = level;
        stats().class_ = class_number;
        open().inventory = true;
        frame();
    }
    std::vector<WinButton> window_buttons() {
        std::vector<WinButton> out;
        for (Entity e : with<WinButton>()) out.push_back(get<WinButton>(e));
        // Sorting makes the result independent of the order in which entities are found. Expected
        // lists must follow the enum's order, with Store before ExpandInv.
        std::ranges::sort(out);
        return out;
    }
};

TEST(CharacterGeometry, StatBoxLinesAsWritten) {
    support::TableDigest d;
    // Six boxes by seven class numbers give 42 rows. A pair without lines still adds a row with an
    // empty text, so a line appearing there changes the digest as well.
    for (std::uint8_t box = 0; box < 6; ++box)
        for (std::uint32_t c = 0; c < 7; ++c) {
            std::string lines;
            // The casts drop any fraction, so the digest pins whole coordinates only.
            for (const windows::LineAt& l : windows::info_lines(box, c))
                lines += (lines.empty() ? "" : ";") + std::to_string(int(l.x)) + "," + std::to_string(int(l.y));
            d.row(box, c, lines);
        }
    EXPECT_TRUE(d.check("f5688b47fecc4277"));
}

TEST(CharacterGeometry, StatBoxesInAPanel) {
    // Class 1: heights 30, 43, 22, 30; total 70 + 125 + 24 = 219.
    const auto g = windows::StatsGeo::make(1, 352, 640);
    EXPECT_FLOAT_EQ(g.scale, 1.0f) << "(288 - 28) / 262 is below 1";
    EXPECT_EQ(g.heights, (std::vector<float>{30, 43, 22, 30}));
    // The spare height per box is 128.8 / 4 = 32.2, which is capped at 18 before the fixed 8 is
    // added. The first box then starts at 88 and the second at 144, one box height of 30 and one
    // gap further.
    const float gap = std::min((347.8f - 219) / 4, 18.0f) + 8;  // 26
    ASSERT_EQ(g.tops.size(), 4u);
    EXPECT_FLOAT_EQ(g.tops[0], gap + 62);
    EXPECT_FLOAT_EQ(g.tops[1], gap + 62 + gap + 30);
    // The 262 units of content are centred in the span of 288, which leaves 13 on either side and
    // gives 365.
    EXPECT_FLOAT_EQ(g.top, 352 + (288 - 262) * 0.5f);
    EXPECT_FLOAT_EQ(g.inset, 41.2f);
    const auto wide = windows::StatsGeo::make(5, 0, 640);
    EXPECT_EQ(wide.tops.size(), 5u) << "the Dark Lord's command box";
    // The span would allow 612 / 262, about 2.34, but five boxes need a height of 249, so 347.8 /
    // 249, about 1.40, wins. The fifth box adds its 22 and one more space of 8.
    EXPECT_FLOAT_EQ(wide.scale, 347.8f / (70 + 30 + 43 + 22 + 30 + 22 + 32)) << "capped by the height";
}

TEST(LayoutColours, AsWritten) {
    namespace c = windows::internal::colour;
    // Two digests keep the two palettes apart. White, cream, red and the two greys are in both, so
    // changing one of those means updating both values.
    support::TableDigest classic, panels;
    auto row = [](support::TableDigest& d, const char* name, engine::render::Color col) { d.row(name, col.r, col.g, col.b, col.a); };
    row(classic, "white", c::WHITE), row(classic, "light grey", c::LIGHT_GREY), row(classic, "dark grey", c::DARK_GREY);
    row(classic, "cream", c::CREAM), row(classic, "red", c::RED), row(classic, "yellow", c::YELLOW);
    row(classic, "orange", c::ORANGE), row(classic, "blue", c::BLUE), row(classic, "black", c::BLACK);
    row(classic, "shade", c::SHADE);
    EXPECT_TRUE(classic.check("58c45a99a224cd16"));
    row(panels, "white", c::WHITE), row(panels, "gold", c::GOLD), row(panels, "cream", c::CREAM), row(panels, "red", c::RED);
    row(panels, "light grey", c::LIGHT_GREY), row(panels, "dark grey", c::DARK_GREY);
    row(panels, "tab elsewhere", c::TAB_ELSEWHERE), row(panels, "tab idle", c::TAB_IDLE), row(panels, "thumb", c::THUMB);
    EXPECT_TRUE(panels.check("54868e684ef6eb48"));
}

TEST_F(Classic, TheInventoryColumnAtTheRightEdge) {
    inventory_open(1);
    // The column is 190 wide and ends at the right edge, 640. Positions inside it are offsets from
    // 450, such as 463 for the exit button.
    EXPECT_EQ(placed("newui_msgbox_back.OZJ"), (std::vector<hud::Virt>{{450, 0, 640, 429}}));
    // Eight rows of eight cells, 20 apart: the first is at 465, 200 and the last at 465 + 7 * 20,
    // 200 + 7 * 20, which is 605, 340.
    EXPECT_EQ(placed("newui_item_box.OZT").size(), 64u);
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 465, 200));
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 605, 340));
    EXPECT_TRUE(picture_at("newui_item_cap.OZT", 525, 44));
    EXPECT_TRUE(picture_at("newui_exit_00.OZT", 463, 391));
    EXPECT_EQ(window_buttons(), std::vector<WinButton>{WinButton::ExpandInv}) << "no store button below level 6";
    EXPECT_TRUE(with<windows::RepairButton>().empty()) << "no repair button below level 50";
    ASSERT_EQ(with<windows::ZenText>().size(), 1u);
    EXPECT_EQ(at(with<windows::ZenText>()[0]), (hud::Virt{500, 371, 630, 383}));
    // The right corner reuses the left corner's picture, so the flip is what distinguishes a
    // correct corner from a plain copy.
    const auto title = picture_at("newui_item_back04.OZT", 600, 0);
    ASSERT_TRUE(title) << "the title's mirrored corner";
    EXPECT_TRUE(get<engine::ui::ImageNode>(*title).flip_x);
}

TEST_F(Classic, TheGladiatorHasNoHelmPicture) {
    // Class number 4 is the one that loses the helm slot's picture; the counts below make sure
    // that no other slot went with it.
    inventory_open(1, 4);
    EXPECT_TRUE(placed("newui_item_cap.OZT").empty());
    EXPECT_EQ(placed("newui_item_ring.OZT").size(), 2u) << "every other slot keeps its picture";
    EXPECT_EQ(placed("newui_item_wing.OZT").size(), 1u);
}

TEST_F(Classic, StoreAndRepairButtonsByLevelAndShop) {
    struct Row {
        const char* what;
        std::uint16_t level;
        std::optional<std::string> shop;
        std::vector<WinButton> buttons;
        bool repair;
        const char* store_picture;
    };
    // The store button needs level 6 and is hidden by an NPC shop but not by the hero's own store,
    // where its picture changes to the closing one. The repair button needs level 50 and no shop
    // window at all, so it is absent at level 60 with either shop open.
    const Row rows[] = {
        {"level 5", 5, std::nullopt, {WinButton::ExpandInv}, false, nullptr},
        {"level 6", 6, std::nullopt, {WinButton::Store, WinButton::ExpandInv}, false, "newui_Bt_openshop.OZT"},
        {"level 49", 49, std::nullopt, {WinButton::Store, WinButton::ExpandInv}, false, "newui_Bt_openshop.OZT"},
        {"level 50", 50, std::nullopt, {WinButton::Store, WinButton::ExpandInv}, true, "newui_Bt_openshop.OZT"},
        {"the NPC shop open", 60, "shop", {WinButton::ExpandInv}, false, nullptr},
        {"the own store open", 60, "store", {WinButton::Store, WinButton::ExpandInv}, false, "newui_Bt_closeshop.OZT"},
        {"the own store at level 5", 5, "store", {WinButton::ExpandInv}, false, nullptr},
    };
    for (const Row& r : rows) {
        // The reset also closes the inventory. The shop is put in next and inventory_open sets the
        // flag before its frame, so the frame never sees a shop beside a closed inventory, which
        // would close the shop.
        open() = {};
        if (r.shop) open().shop = shop(*r.shop, {});
        inventory_open(r.level);
        EXPECT_EQ(window_buttons(), r.buttons) << r.what;
        EXPECT_EQ(picture_at("newui_repair_00.OZT", 500, 391).has_value(), r.repair) << r.what;
        // A null picture needs no check here, since the button list above already proves that the
        // store button is missing.
        if (r.store_picture) { EXPECT_TRUE(picture_at(r.store_picture, 537, 391)) << r.what; }
    }
}

// Opened before the hero's numbers come (VORN_OPEN, or a quick key at login), or left open
// over a level-up, the inventory gains the buttons his new level allows.
TEST_F(Classic, TheInventoryGainsTheStoreAndRepairButtonsWhenTheLevelAllowsThem) {
    inventory_open(0);
    EXPECT_EQ(window_buttons(), (std::vector<WinButton>{WinButton::ExpandInv}));
    // Only the stats change and open stays as it was, so the layout has to watch the level too,
    // not just the window state.
    stats().level = 16;
    frame();
    EXPECT_EQ(window_buttons(), (std::vector<WinButton>{WinButton::Store, WinButton::ExpandInv}));
    stats().level = 50;
    frame();
    EXPECT_TRUE(picture_at("newui_repair_00.OZT", 500, 391));
}

TEST_F(Classic, ExtensionBagsShowUnlockedAndLocked) {
    inv().extensions = 2;
    open().expanded = true;
    inventory_open(1);
    // The expanded inventory at 260, its bags at y 45, 132, 219, 306.
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 275, 45));
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 275, 132));
    EXPECT_FALSE(picture_at("newui_item_box.OZT", 275, 219));
    // A locked bag shows a numbered marking in place of cells, 85 right of the column and 26 below
    // the bag's top: 260 + 85 = 345 and 219 + 26 = 245.
    EXPECT_TRUE(picture_at("newui_item_add_marking_no03.OZT", 345, 245));
    EXPECT_TRUE(picture_at("newui_item_add_marking_no04.OZT", 345, 332));
    EXPECT_TRUE(placed("newui_item_add_marking_no01.OZT").empty());
    inv().extensions = 3;
    frame();
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 275, 219)) << "unlocking a bag rebuilds the windows";
    EXPECT_TRUE(placed("newui_item_add_marking_no03.OZT").empty());
}

TEST_F(Classic, AFrameWithoutChangesLeavesTheNodesAlone) {
    inventory_open(10);
    // Comparing entities, not just their number, also catches nodes that were removed and built
    // again with the same look.
    const std::vector<Entity> before = parts();
    frame(3);
    EXPECT_EQ(parts(), before);
    // A real change must alter the list; otherwise the equality above could hold merely because
    // parts() notices nothing.
    open().character = true;
    frame();
    EXPECT_NE(parts(), before);
}

TEST_F(Classic, TheVaultAndItsExtension) {
    open().shop = shop("vault", {grid(2, {15, 36}, 15)});
    inventory_open(60);
    // The vault column at 260: no exit button, its lock and zen buttons, no expansion button.
    EXPECT_EQ(placed("newui_exit_00.OZT"), (std::vector<hud::Virt>{{463, 391, 499, 420}})) << "only the inventory's X";
    EXPECT_TRUE(picture_at("newui_Bt_lock02.OZT", 347, 391));
    EXPECT_FALSE(picture_at("newui_expansion_btn.OZT", 384, 391));
    // The inventory's 64 cells and the vault's 15 rows of eight, 120, are drawn with the same
    // picture.
    EXPECT_EQ(placed("newui_item_box.OZT").size(), 64u + 120u);
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 275, 36));
    // The extension's x is relative to the vault column, so 260 - 175 = 85 lands in the side
    // column at 70. While it lies in stash it brings only the expansion button; its cells appear
    // after show_ext.
    open().shop->stash = grid(-5, {-175, 36}, 15, 120);
    w().resource<windows::Vault>().locked = true;
    frame();
    EXPECT_TRUE(picture_at("newui_expansion_btn.OZT", 384, 391)) << "the parked extension";
    EXPECT_TRUE(picture_at("newui_Bt_lock.OZT", 347, 391));
    open().show_ext(true);
    frame();
    EXPECT_EQ(with<windows::ExitButton>().size(), 2u) << "the side column's X";
    EXPECT_TRUE(picture_at("newui_item_box.OZT", 85, 36)) << "the extension's cells in the side column at 70";
}

TEST_F(Classic, ExitButtonRowsOfTheColumns) {
    open().shop = shop("shop", {grid(-1, {15, 50}, 15)});
    open().character = true;
    // Opening the character window moves the inventory from 450 to 260 and the shop from 260 to
    // 70. Each X sits 13 inside its column, but its height differs by one between the three kinds
    // of column.
    inventory_open(1);
    std::vector<std::pair<float, float>> xs;
    for (Entity e : with<windows::ExitButton>()) xs.emplace_back(at(e).left, at(e).top);
    std::ranges::sort(xs);
    // Shop at 70, inventory at 260, character at 450.
    EXPECT_EQ(xs, (std::vector<std::pair<float, float>>{{83, 390}, {273, 391}, {463, 392}}));
}

TEST_F(Classic, OtherShopsDrawOnlyTheirGrids) {
    struct Row {
        const char* name;
        bool side;
    };
    // The market gets no grids, so only its missing frame is checked. For the others the first
    // cell at 260 + 15 shows that their grids are still drawn.
    for (const Row& r : {Row{"trade", false}, Row{"store", false}, Row{"purchase", false}, Row{"chaos", false}, Row{"market", true}}) {
        open() = {};
        open().shop = shop(r.name, r.side ? std::vector<windows::Grid>{} : std::vector{grid(3, {15, 110}, 4)});
        inventory_open(1);
        EXPECT_EQ(placed("newui_msgbox_back.OZJ").size(), 1u) << r.name << ": only the inventory's frame";
        if (!r.side) { EXPECT_TRUE(picture_at("newui_item_box.OZT", 275, 110)) << r.name; }
    }
}

TEST_F(Classic, StatBoxesByClassAndTouch) {
    open().character = true;
    stats().class_ = 5;
    frame();
    ASSERT_EQ(with<windows::StatButton>().size(), 5u);
    // The window is closed for a frame before class and touch change, so the next opening builds
    // the boxes anew with both values.
    open().character = false;
    frame();
    stats().class_ = 2;
    display().touch = true;
    open().character = true;
    frame();
    const auto buttons = with<windows::StatButton>();
    ASSERT_EQ(buttons.size(), 4u);
    for (Entity e : buttons) {
        EXPECT_FLOAT_EQ(at(e).width(), 28) << "touch size";
        EXPECT_FLOAT_EQ(at(e).height(), 26);
        // Touch enlarges the node on screen but must not enlarge the piece cut from the picture,
        // or parts of the next frame would show.
        EXPECT_EQ(get<engine::ui::ImageNode>(e).rect, (engine::ui::Rect{{0, 0}, {48, 45}})) << "still the first frame";
    }
    const auto master = picture_at("newui_chainfo_btn_master.OZT", 574, 392);
    ASSERT_TRUE(master);
    // The master button is drawn as a plain picture: without a Button component it takes no
    // presses.
    EXPECT_FALSE(w().has<engine::ui::Button>(*master));
}

TEST_F(Classic, LeavingTheWorldRemovesEveryWindow) {
    open().shop = shop("vault", {grid(2, {15, 36}, 15)});
    open().held = windows::Held{0, 12};
    w().resource<windows::Vault>().zen = 500;
    inventory_open(1);
    // Without this check the test could pass simply because no window had been built.
    ASSERT_FALSE(parts().empty());
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame(2);
    EXPECT_TRUE(parts().empty());
    windows::Open closed;
    // Comparing the whole Open covers the shop, the held item and the inventory flag in one go, so
    // the one value that may differ has to be copied over first.
    closed.edge = open().edge;  // measured again every frame, in the world or not
    EXPECT_EQ(open(), closed);
    // The vault is a resource of its own, so resetting Open does not clear its zen; leaving the
    // world has to do that separately.
    EXPECT_EQ(w().resource<windows::Vault>().zen, 0u);
}

}  // namespace
}  // namespace windows_test
