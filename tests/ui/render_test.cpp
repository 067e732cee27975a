// What the player sees of a painted window: a frame with a title, a button and a text line drawn
// offscreen by the engine; the pixels of each piece stand where the layout puts them. Skipped
// when no GL context can be made. The picture is kept in the build folder for a look.
#include <gtest/gtest.h>

#include "assets/cache.hpp"
#include "engine/base/env.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "vocab/login/screen.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/capture.hpp"
#include "support/screen/screen.hpp"
#include "toolkit.hpp"
#include "ui/ui.hpp"
#include "support/paths/paths.hpp"

namespace toolkit_test {
namespace {

namespace render = engine::render;

class Drawn : public DrawnData {
protected:
    Drawn() : DrawnData("ui-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        if (!open("ui toolkit test")) GTEST_SKIP() << "no GL context can be created here";
        app.add_systems(engine::app::Update, [](ui::Canvas canvas, engine::ecs::Local<bool> done) {
            if (*done) return;
            *done = true;
            ui::Paint p = canvas.paint("vault");
            p.frame_on({100, 50, 300, 300}, "Vault");
            p.text_button("Buy", {150, 200, 100}, 7);
            p.text("Hello there", {150, 150, 200}, ui::WHITE, ui::LEFT, 7);
        });
    }
};

TEST_F(Drawn, FrameButtonAndTextStandWhereTheLayoutPutsThem) {
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/ui_painted_window.png", im.width, im.height, im.rgba);
    const support::VirtualShot view{im};
    auto px = [&](float x, float y) { return view.px(x, y); };
    auto bright = [&](float x0, float y0, float x1, float y1) { return view.bright(x0, y0, x1, y1); };
    using support::hue;
    EXPECT_EQ(hue(px(50, 200)), "black") << "outside the frame";
    EXPECT_EQ(hue(px(110, 60)), "red") << "top band";
    EXPECT_EQ(hue(px(105, 200)), "green") << "left side";
    EXPECT_EQ(hue(px(390, 200)), "green") << "right side";
    EXPECT_EQ(hue(px(99, 200)), "black") << "left of the frame";
    EXPECT_EQ(hue(px(200, 340)), "blue") << "bottom band";
    EXPECT_EQ(hue(px(250, 280)), "grey") << "tiled background";
    EXPECT_EQ(hue(px(153, 203)), "yellow") << "button skin";
    EXPECT_EQ(hue(px(245, 226)), "yellow");
    EXPECT_EQ(hue(px(255, 215)), "grey") << "right of the button";
    EXPECT_EQ(hue(px(200, 232)), "grey") << "below the button (29 high)";
    EXPECT_GT(bright(150, 150, 350, 162), 20) << "the text line";
    EXPECT_EQ(bright(150, 163, 350, 199), 0) << "below the text line";
    EXPECT_GT(bright(230, 62, 270, 74), 10) << "the title, centred";
    EXPECT_EQ(bright(105, 62, 200, 74), 0) << "left of the title";
    EXPECT_GT(bright(170, 205, 230, 224), 10) << "the button's label";
}

}  // namespace
}  // namespace toolkit_test
