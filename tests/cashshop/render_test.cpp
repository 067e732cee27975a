// The cash shop window drawn in a hidden window over black from solid test pictures: the
// background fills the game area, a discounted product's old price is struck through, and an
// open box dims the window round it. Kept as cashshop-render-<name>.png in the build folder.
// Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>

#include "cashshop/plugin.hpp"
#include "cashshop/window.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/text.hpp"
#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"

namespace {

// clang-format off
const std::vector<toolkit_test::Picture> SHOP_PICTURES = {
    {"InGameShop/Ingame_Shopback.OZJ", 640, 429, 60, 40, 80},
    {"InGameShop/ingame_Bt03.OZT", 52, 78, 90, 90, 90},
    {"InGameShop/ingame_pack_back01.OZT", 198, 291, 40, 120, 40},
    {"newui_exit_00.OZT", 36, 58, 120, 0, 0},
    {"InGameShop/ingame_itembox_logo.OZT", 57, 57, 30, 30, 30},
    {"newui_statusicon.OZJ", 200, 200, 200, 200, 0},
    {"kessa_vault.OZJ", 60, 84, 0, 0, 200},
};
// clang-format on

class ShopRender : public toolkit_test::DrawnData {
protected:
    ShopRender() : DrawnData("vorn-cashshop-render") {}
    // Pictures are written before the window opens, and the shop's pane is opened directly, with
    // no server answer. It returns false without a GL context, because GTEST_SKIP must run in the
    // test's own body to end the test.
    bool start() {
        toolkit_test::write_pictures(data.path(), SHOP_PICTURES);
        if (!open("cash shop render")) return false;
        if (!app.world().has_resource<menu::Menu>()) app.init_resource<menu::Menu>();
        app.add_plugins(cashshop::CashShopPlugin{});
        // A price of 850 against a list price of 1000 is 15% off, which gives the product its
        // "-15%" and its struck old price.
        shop().catalog = std::vector<cashshop::Line>{line("Potion", 14, 3, 1, 850, 1000)};
        app.world().resource_mut<ui::Panes>()->open(cashshop::WINDOW, {0, 0}, {640, 429});
        return true;
    }
    static cashshop::Line line(std::string name, std::uint8_t group, std::uint16_t index, std::uint32_t package,
                               std::uint32_t price, std::uint32_t list_price = 0) {
        // A list price of 0 means no discount: it takes the price itself. Price ids follow the
        // package, so package 1 gets 101 and lines with different packages never share one.
        cashshop::Line l;
        l.name = std::move(name);
        l.item.group = group;
        l.item.number = index;
        l.package = package;
        l.price = price;
        l.list_price = list_price ? list_price : price;
        l.price_id = package + 100;
        l.count = 1;
        return l;
    }
    // The texts of one window id, after a frame.
    std::vector<std::string> texts(std::string_view id) {
        // Runs a frame before reading, so a change made just before the call is drawn. Some tests
        // call this for the frame alone and drop the texts.
        app.update();
        std::vector<std::string> out;
        for (auto [t, part] : app.world().query<const engine::ui::Text, const ui::Part>())
            if (part.id == id) out.push_back(t.text);
        return out;
    }
    static bool has(const std::vector<std::string>& all, std::string_view t) { return std::ranges::find(all, t) != all.end(); }
    std::size_t twinkles() {
        std::size_t n = 0;
        // Adds one for each twinkle with a peak above zero; the others are left out of the count.
        for (const cashshop::Twinkle& tw : app.world().query<const cashshop::Twinkle>()) n += tw.peak > 0;
        return n;
    }
    // This is mutable access, and writing through it marks the shop changed, which brings a new
    // drawing. A test of what else causes a redraw must keep away from it between frames.
    cashshop::Shop& shop() { return *app.world().resource_mut<cashshop::Shop>(); }
    // Returns the pixels for the checks; the saved file is for people to look at, and failing to
    // write it does not fail the test.
    engine::render::Image keep(const std::string& name) {
        engine::render::Image out = shot();
        (void)engine::render::save_image(support::binary_dir() + "/cashshop-render-" + name + ".png", out.width, out.height, out.rgba);
        return out;
    }
    static glm::vec3 at(const engine::render::Image& im, int x, int y) {
        // Four bytes a pixel, row after row: in a picture 640 wide, (60, 300) starts at (300 * 640
        // + 60) * 4 = 768240. Alpha is not returned.
        const std::size_t i = (std::size_t(y) * im.width + std::size_t(x)) * 4;
        return {im.rgba[i], im.rgba[i + 1], im.rgba[i + 2]};
    }
};

TEST_F(ShopRender, TheOldPriceIsStruckAndABoxDimsTheWindow) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    const auto window = keep("window");
    // 640 x 480 at scale 1 (the picture stores sRGB): the background over the game area.
    const glm::vec3 back = at(window, 60, 300);
    // The picture's 60, 40, 80 are taken as linear values and stored as sRGB: 60 / 255 is 0.235,
    // which encodes to 0.522, or 133 of 255. 40 and 80 become 110 and 152 in the same way.
    EXPECT_EQ(back, glm::vec3(133, 110, 152));
    // The old price of slot 0 stands under the name (y 52), after its "-15%", struck through at
    // y 57 in grey (its text from x 131 to 211); above the cell, where it stood over the title
    // tab and the row above, the background.
    EXPECT_EQ(at(window, 170, 57), glm::vec3(219, 219, 219));
    EXPECT_EQ(at(window, 157, 21), back);
    EXPECT_EQ(at(window, 157, 33), back);

    shop().boxes.emplace_back(cashshop::Boxed::Notice{"Title", "Text"});
    const auto boxed = keep("boxed");
    const glm::vec3 dim = at(boxed, 60, 300);
    // With the background's red at 133, the dimmed red must lie between 41 and 107: clearly
    // darker, yet not black.
    EXPECT_LT(dim.r, back.r - 25) << "the window round the box is darker";
    EXPECT_GT(dim.r, 40) << "but still seen";
}

TEST_F(ShopRender, TenProductsMakeTwoPagesAndAPageBeyondShowsTheLast) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    std::vector<cashshop::Line> lines;
    for (std::uint32_t i = 0; i < 10; ++i) lines.push_back(line("Good " + std::to_string(i), 14, 13, i + 1, 10 + i));
    // The ten share group 14 and number 13; different levels keep them ten separate products
    // instead of sizes of one.
    for (std::uint32_t i = 0; i < 10; ++i) lines[i].item.level = std::uint8_t(i);  // no sizes to merge
    shop().catalog = lines;
    // Pages count from 0 and hold eight products, so ten fill pages 0 and 1. Page 5 does not exist
    // and falls back to page 1, with Good 8 and Good 9.
    shop().page = 5;
    const auto shown = texts(cashshop::WINDOW);
    EXPECT_TRUE(has(shown, "Good 9"));
    EXPECT_FALSE(has(shown, "Good 0")) << "the second page";
    EXPECT_EQ(std::ranges::count(shown, std::string("2")), 2) << "page 2 of 2";
    std::size_t logos = 0;
    for (auto [img, part] : app.world().query<const engine::ui::ImageNode, const ui::Part>()) logos += part.id == cashshop::WINDOW;
    EXPECT_GE(logos, 9u) << "eight logos, the background and the buttons";
}

TEST_F(ShopRender, NoCatalogueShowsNoTabsAndPageOneOfOne) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    shop().catalog.reset();
    const auto shown = texts(cashshop::WINDOW);
    EXPECT_FALSE(has(shown, "Kessa Gold")) << "no wallet tab";
    // The page number and the page count are both "1", so an empty shop never reads as page 1 of
    // 0.
    EXPECT_EQ(std::ranges::count(shown, std::string("1")), 2);
    EXPECT_TRUE(app.world().resource<windows::Pictures>().entries.empty());
}

TEST_F(ShopRender, ABoxShowsWithTheWindowClosedAndHidesTheProductPictures) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    // An entry of another window is there before the shop draws; the shop may add and remove its
    // own entries but must leave this one in place.
    app.world().resource_mut<windows::Pictures>()->entries = {{items::Item{}, "inventory", {1, 2, 3, 4}}};
    texts(cashshop::WINDOW);
    const auto& with_window = app.world().resource<windows::Pictures>().entries;
    ASSERT_EQ(with_window.size(), 2u);
    EXPECT_EQ(with_window[0].source, "inventory") << "other windows first, kept";
    EXPECT_EQ(with_window[1].source, cashshop::WINDOW);
    // Left, top, right and bottom: an area 108 wide and 46 high.
    EXPECT_EQ(with_window[1].rect, (windows::Rect{102, 63, 210, 109})) << "the first slot's corners, below its discount's line";

    // The box has a pane of its own, so it must show although the window it belongs to is gone,
    // and the window's picture must leave the list with it.
    app.world().resource_mut<ui::Panes>()->close(cashshop::WINDOW);
    shop().boxes.emplace_back(cashshop::Boxed::Notice{"Server says", "Hello"});
    EXPECT_TRUE(texts(cashshop::WINDOW).empty());
    EXPECT_TRUE(has(texts(cashshop::BOX), "Server says"));
    const auto& boxed = app.world().resource<windows::Pictures>().entries;
    ASSERT_EQ(boxed.size(), 1u) << "a notice has no picture, the window none while closed";
    EXPECT_EQ(boxed[0].source, "inventory");
}

TEST_F(ShopRender, TheEffectsSwitchRedrawsTheSealsSparkles) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    shop().catalog = std::vector<cashshop::Line>{line("Seal", 13, 44, 1, 20)};
    app.world().resource_mut<menu::Menu>()->enhanced_effects = true;
    texts(cashshop::WINDOW);
    // One glow and five stars of three pieces make 1 + 5 * 3 = 16.
    EXPECT_EQ(twinkles(), 16u) << "a glow and five stars of three pieces";
    EXPECT_TRUE(app.world().resource<windows::Pictures>().entries.empty()) << "the seal is a flat icon";
    // Only the menu is touched between the two frames. Going through shop() here would mark the
    // shop changed and cause the redraw by itself, so the check would prove nothing about the
    // switch.
    app.world().resource_mut<menu::Menu>()->enhanced_effects = false;
    texts(cashshop::WINDOW);
    EXPECT_EQ(twinkles(), 0u) << "redrawn without the shop changing";
}

TEST_F(ShopRender, TheVaultCardIsLoggedOnceHoweverOftenItIsDrawn) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    // Capture starts before the first frame, since the one line expected is written by the first
    // drawing.
    support::LogCapture logs;
    shop().catalog = std::vector<cashshop::Line>{line("Vault", 14, 163, 1, 900)};
    texts(cashshop::WINDOW);
    for (int i = 0; i < 3; ++i) {
        // Writing the value it already has is enough to mark it. With the first frame this makes
        // four drawings of the card, and still one log line.
        shop().page = 0;  // marks the shop changed: a new drawing
        texts(cashshop::WINDOW);
    }
    EXPECT_EQ(logs.count(logged::cashshop::CARD, "kessa_vault.OZJ", 14, 163), 1);
    EXPECT_TRUE(app.world().resource<windows::Pictures>().entries.empty()) << "the card stands for the 3D view";
}

}  // namespace
