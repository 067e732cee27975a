// The head bars drawn in a hidden 800 x 400 window over black, with the main bar slid away on
// a phone screen: red life over blue mana above the hero's head point and the gold experience
// line along the bottom. Kept as touch-hud-head.png in the build folder. Skipped when no GL
// context can be made.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "support/paths/paths.hpp"
#include "support/screen/capture.hpp"
#include "touch_hud/head.hpp"

namespace {

TEST(HeadRender, LifeOverManaAboveTheHeroAndTheExperienceLine) {
    engine::app::App app;
    if (!support::open_window(app, "head bars")) GTEST_SKIP() << "no GL context";
    app.add_plugins(engine::ui::UiPlugin{});
    app.insert_state(login::Screen::Playing);
    hud::Display d;
    d.touch = true;
    d.bar_slid = 1;
    app.insert_resource(d);
    hud::Stats s;
    s.life = 150, s.max_life = 200, s.mana = 50, s.max_mana = 200, s.level = 1, s.experience = 50;
    app.insert_resource(s);
    app.add_systems(engine::app::Update, touch_hud::draw_head);
    for (auto w : app.world().query<engine::ecs::Mut<engine::window::Window>>()) {
        w->resolution.physical_width = 800;
        w->resolution.physical_height = 400;
    }
    app.world().spawn(player::Player{}, engine::render::GlobalTransform{});
    engine::render::Camera cam;
    cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
    cam.msaa_samples = 1;
    const engine::render::Transform at = engine::render::Transform::from_xyz(0, 300, 600).looking_at(glm::vec3(0));
    app.world().spawn(std::move(cam), player::OrbitCam{}, at, engine::render::GlobalTransform{at.matrix()});
    for (int i = 0; i < 4; ++i) app.update();
    const engine::render::Image im = support::capture(app);
    ASSERT_EQ(im.width, 800u);
    (void)engine::render::save_image(support::binary_dir() + "/touch-hud-head.png", im.width, im.height, im.rgba);

    auto px = [&](int x, int y) {
        const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + std::size_t(x)) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // The bars (the fills' colours are linear values, drawn sRGB-encoded): find the red of the life fill, then the blue of the mana fill just below it.
    int red_x = -1, red_y = -1;
    for (int y = 0; y < 400 && red_x < 0; ++y)
        for (int x = 0; x < 800; ++x)
            if (auto c = px(x, y); c.r > 200 && c.r - c.g > 80 && c.r - c.b > 80) {
                red_x = x, red_y = y;
                break;
            }
    ASSERT_GE(red_x, 0) << "the life fill shows";
    bool blue = false;
    for (int y = red_y; y < red_y + 14 && y < 400; ++y)
        if (auto c = px(red_x + 2, y); c.b > 200 && c.b - c.r > 60) blue = true;
    EXPECT_TRUE(blue) << "mana under life";
    EXPECT_GT(px(100, 398).r, 150) << "the experience line's gold fill at the left";
    EXPECT_LT(px(700, 398).r, 60) << "half the level: the right half unfilled";
}

}  // namespace
