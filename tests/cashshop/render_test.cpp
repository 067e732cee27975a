// The cash shop window drawn in a hidden window over black from solid test pictures: the
// background fills the game area, a discounted product's old price is struck through, and an
// open box dims the window round it. Kept as cashshop-render-<name>.png in the build folder.
// Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include "cashshop/plugin.hpp"
#include "cashshop/window.hpp"
#include "engine/render/screenshot.hpp"
#include "support/paths/paths.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/login/screen.hpp"

namespace {

// clang-format off
const std::vector<toolkit_test::Picture> SHOP_PICTURES = {
    {"InGameShop/Ingame_Shopback.OZJ", 640, 429, 60, 40, 80},
    {"InGameShop/ingame_Bt03.OZT", 52, 78, 90, 90, 90},
    {"InGameShop/ingame_pack_back01.OZT", 198, 291, 40, 120, 40},
    {"newui_exit_00.OZT", 36, 58, 120, 0, 0},
};
// clang-format on

class ShopRender : public toolkit_test::DrawnData {
protected:
    ShopRender() : DrawnData("vorn-cashshop-render") {}
    bool start() {
        toolkit_test::write_pictures(data.path(), SHOP_PICTURES);
        if (!open("cash shop render")) return false;
        app.add_plugins(cashshop::CashShopPlugin{});
        cashshop::Line l;
        l.name = "Potion";
        l.item.group = 14;
        l.item.number = 3;
        l.package = 1;
        l.price = 850;
        l.list_price = 1000;
        l.price_id = 1;
        l.count = 1;
        shop().catalog = std::vector<cashshop::Line>{l};
        app.world().resource_mut<ui::Panes>()->open(cashshop::WINDOW, {0, 0}, {640, 429});
        return true;
    }
    cashshop::Shop& shop() { return *app.world().resource_mut<cashshop::Shop>(); }
    engine::render::Image keep(const std::string& name) {
        engine::render::Image out = shot();
        (void)engine::render::save_image(support::binary_dir() + "/cashshop-render-" + name + ".png", out.width, out.height, out.rgba);
        return out;
    }
    static glm::vec3 at(const engine::render::Image& im, int x, int y) {
        const std::size_t i = (std::size_t(y) * im.width + std::size_t(x)) * 4;
        return {im.rgba[i], im.rgba[i + 1], im.rgba[i + 2]};
    }
};

TEST_F(ShopRender, TheOldPriceIsStruckAndABoxDimsTheWindow) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    const auto window = keep("window");
    // 640 x 480 at scale 1 (the picture stores sRGB): the background over the game area.
    const glm::vec3 back = at(window, 60, 300);
    EXPECT_EQ(back, glm::vec3(133, 110, 152));
    // The strike line of slot 0 runs through y 21 across x 157, in grey; below it the background.
    EXPECT_EQ(at(window, 157, 21), glm::vec3(219, 219, 219));
    EXPECT_EQ(at(window, 157, 33), back);

    shop().boxes.emplace_back(cashshop::Boxed::Notice{"Title", "Text"});
    const auto boxed = keep("boxed");
    const glm::vec3 dim = at(boxed, 60, 300);
    EXPECT_LT(dim.r, back.r - 25) << "the window round the box is darker";
    EXPECT_GT(dim.r, 40) << "but still seen";
}

}  // namespace
