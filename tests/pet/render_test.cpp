// What the player sees of the pet window: the raven's tab drawn offscreen by the engine, its
// pieces where the layout puts them. Skipped when no GL context can be made. The picture is
// kept in the build folder for a look.
#include <gtest/gtest.h>

#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/native.hpp"
#include "pet/window.hpp"
#include "pet_fixture.hpp"
#include "support/screen/capture.hpp"
#include "support/paths/paths.hpp"

namespace pet_test {
namespace {

namespace render = engine::render;

class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("pet-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        write_pet_data(data.path());
        if (!open("pet window test")) GTEST_SKIP() << "no GL context can be created here";
        app.init_resource<windows::Open>();
        app.add_plugins(pet::PetPlugin{});
    }
};

TEST_F(Drawn, RavenTabStandsWhereTheLayoutPutsIt) {
    auto& w = app.world();
    items::Item raven;
    raven.group = 13;
    raven.number = 5;
    raven.durability = 255;
    w.resource<inventory::Inventory>().items[1] = raven;
    w.resource<ui::Panes>().open(pet::WINDOW, pet::WINDOW_BOX);
    w.resource<pet::Pets>().tab = 1;
    w.resource<pet::Pets>().pick = 2;
    w.write_message(online::NetEvent{net::Event{net::Event::Raw{info_frame(0, 0, 1, 5, 300, 255)}}});
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/pet_window.png", im.width, im.height, im.rgba);
    const support::VirtualShot view{im};
    auto px = [&](float x, float y) { return view.px(x, y); };
    auto bright = [&](float x0, float y0, float x1, float y1) { return view.bright(x0, y0, x1, y1); };
    using support::hue;
    EXPECT_EQ(hue(px(250, 200)), "black") << "left of the window";
    EXPECT_EQ(hue(px(262, 5)), "red") << "top band";
    EXPECT_EQ(hue(px(262, 200)), "green") << "left side";
    EXPECT_EQ(hue(px(447, 200)), "green") << "right side";
    EXPECT_EQ(hue(px(284, 60)), "blue") << "a tab";
    EXPECT_EQ(hue(px(284, 226)), "blue") << "command 0's skin";
    EXPECT_EQ(hue(px(284, 306)), "green") << "the picked command's skin";
    EXPECT_EQ(hue(px(295, 235)), "yellow") << "a command icon";
    EXPECT_EQ(hue(px(400, 120)), "red") << "the full life bar";
    EXPECT_GT(bright(282, 147, 432, 159), 10) << "the damage line";
    EXPECT_GT(bright(324, 241, 444, 253), 5) << "a command's label";
}

}  // namespace
}  // namespace pet_test
