// What the player sees: nodes placed by their virtual rectangles on a wide window (the
// virtual screen centred, the bar rows at its bottom) and drawn by the engine. Skipped when
// no GL context can be made. The picture is kept in the build folder for a look.
#include <gtest/gtest.h>

#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "support/screen/capture.hpp"
#include "support/screen/screen.hpp"
#include "support/paths/paths.hpp"

namespace hud {
namespace {

using engine::ecs::Entity;
namespace render = engine::render;
namespace ui = engine::ui;

class Drawn : public support::ScreenState {
protected:
    void SetUp() override {
        ScreenState::SetUp();
        engine::window::Window win;
        win.title = "hud test";
        win.resolution = engine::window::WindowResolution::logical(400, 240);
        win.visible = false;
        app.add_plugins(render::HeadlessPlugins());
        app.add_plugins(engine::window::WindowPlugin{win});
        app.add_plugins(render::RenderPlugin{});
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(ui::UiPlugin{});
        app.add_plugins(HudPlugin{});
        render::Camera cam;
        cam.clear_color = render::ClearColorConfig::custom(render::BLACK);
        cam.msaa_samples = 1;
        app.world().spawn(std::move(cam), render::Transform{}, render::GlobalTransform{});
    }
    void quad(Virt v, render::Color c) {
        ui::Node n;
        n.position_type = ui::PositionType::Absolute;
        app.world().spawn(std::move(n), v, ui::BackgroundColor{c});
    }
    render::Image shot() {
        app.update();
        app.update();
        return support::capture(app);
    }
    static std::array<int, 3> at(const render::Image& im, uint32_t x, uint32_t y) {
        const uint8_t* p = &im.rgba[(size_t(y) * im.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    engine::app::App app;
};

TEST_F(Drawn, VirtualScreenCentredOnAWideWindow) {
    // 400 x 240 logical: scale 0.5, the 320-wide virtual screen from x 40 to 360.
    quad({0, 0, 320, 240}, render::Color::linear(0, 1, 0));      // top-left quarter
    quad({0, 440, 640, 480}, render::Color::linear(1, 0, 0));    // the bar rows
    quad({600, 0, 640, 40}, render::Color::linear(0, 0, 1));     // top-right corner
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/hud_virtual_screen.png", im.width, im.height, im.rgba);
    const float sx = im.width / 400.0f, sy = im.height / 240.0f;  // physical pixels per logical one
    auto px = [&](float x, float y) { return at(im, uint32_t(x * sx), uint32_t(y * sy)); };
    EXPECT_EQ(px(120, 60), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(px(30, 60), (std::array<int, 3>{0, 0, 0}));      // left of the virtual screen
    EXPECT_EQ(px(210, 60), (std::array<int, 3>{0, 0, 0}));     // right of the green quarter
    EXPECT_EQ(px(200, 230), (std::array<int, 3>{255, 0, 0}));  // bar rows, 220 to 240
    EXPECT_EQ(px(200, 215), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(px(350, 10), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(px(365, 10), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace hud
