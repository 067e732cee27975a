// What the player sees of the warning: a worn-out sword's red-tinted picture (read from the
// data folder) at the right edge and, with the pointer on it, the tooltip box with the sword's
// name and durability above the pointer, drawn offscreen. Skipped when no GL context can be
// made; the picture is kept in the build folder for a look.
#include <gtest/gtest.h>

#include "endurance/endurance.hpp"
#include "endurance/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/window.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/inventory/inventory.hpp"
#include "support/paths/paths.hpp"

namespace {

class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("endurance-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_durable_weapon.OZT", 23, 23, 0, 0, 200}});
        if (!open("worn gear test")) GTEST_SKIP() << "no GL context can be created here";
        app.init_resource<inventory::Inventory>();
        app.add_plugins(endurance::EndurancePlugin{});
    }
    void pointer_at(glm::vec2 p) {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>())
            app.world().get_mut<engine::window::Window>(e)->physical_cursor = p * w.scale_factor();
    }
};

TEST_F(Drawn, TooltipOverAWornOutSword) {
    items::Item sword;
    sword.group = 0;
    sword.number = 0;
    sword.durability = 0;
    app.world().resource<inventory::Inventory>().items[0] = sword;
    pointer_at({626, 160});  // on the picture at (615, 140)
    (void)shot();            // the box takes the text's width in the layout
    const engine::render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)engine::render::save_image(support::binary_dir() + "/endurance_tooltip.png", im.width, im.height, im.rgba);
    const support::VirtualShot view{im};
    const auto px = view.px(630, 145);
    EXPECT_GT(px[0], 100) << "the picture is tinted red";
    EXPECT_GT(px[2], 100) << "over the blue picture from the data folder";
    EXPECT_LT(px[1], 40) << "not over a white stand-in";
    EXPECT_EQ(support::hue(view.px(300, 300)), "black") << "nothing elsewhere";
    // The box: dark, left of the edge, its text's glyphs red ("(0/m)" of a worn-out item).
    int red = 0;
    for (float y = 148; y < 162; y += 0.5f)
        for (float x = 540; x < 640; x += 0.5f) {
            const auto c = view.px(x, y);
            red += c[0] > 150 && c[1] < 60 && c[2] < 60;
        }
    EXPECT_GT(red, 20) << "the tooltip's red text above the pointer";
}

}  // namespace
