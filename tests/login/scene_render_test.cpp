// The login and select scenes drawn offscreen from a synthetic data folder: the red ship and
// the green deck hands behind the login screen, two green characters on the select stage with
// their plates, and the blue face of the create panel drawn only inside its own viewport and
// only while the panel is open. Pictures go to the build folder as login-<test>.png. Skipped
// when no GL context can be created.
#include "scene_fixture.hpp"

#include "engine/render/screenshot.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/plugin.hpp"
#include "login/plugin.hpp"
#include "login/scene_systems.hpp"
#include "vocab/menu/menu.hpp"
#include "select_forest/plugin.hpp"
#include "select_forest/select_forest.hpp"
#include "support/screen/capture.hpp"
#include "windows/plugin.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace scene_test;
using engine::ecs::Entity;
using engine::render::Image;
using login::Screen;

class SceneDrawn : public Scenes {
protected:
    void SetUp() override {
        Scenes::SetUp();
        if (!support::open_window(app, "login scenes")) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(engine::ui::UiPlugin{});
        base(app);
        app.add_plugins(windows::WindowsPlugin{});
        app.add_plugins(select_forest::SelectForestPlugin{});
        app.insert_resource(menu::Menu{});
        app.world().insert(camera, engine::ui::IsDefaultUiCamera{});
        app.add_plugins(login::LoginScenesPlugin{});
        write_all();
    }

    Image shot(const std::string& tag) {
        Image out = support::capture(app);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        (void)engine::render::save_image(support::binary_dir() + "/login-" + info->name() + tag + ".png",
                                         out.width, out.height, out.rgba);
        return out;
    }
    // Where a point of the map's frame lands in the window (logical pixels), through the scene camera.
    glm::vec2 on_screen(glm::vec3 game) {
        auto& w = app.world();
        const auto& cam = w.get<engine::render::Camera>(camera);
        const auto& at = w.get<engine::render::GlobalTransform>(camera);
        const glm::vec3 p = w.get<engine::render::GlobalTransform>(map_root()).transform_point(game);
        const auto s = engine::render::world_to_viewport(cam.computed_projection, at.matrix, cam.logical_viewport_size(), p);
        EXPECT_TRUE(s.has_value());
        return s.value_or(glm::vec2(-1));
    }
    static support::Rgb px(const Image& im, glm::vec2 p) {
        const std::size_t x = std::size_t(std::clamp(p.x, 0.0f, float(im.width - 1)));
        const std::size_t y = std::size_t(std::clamp(p.y, 0.0f, float(im.height - 1)));
        const std::uint8_t* c = &im.rgba[(y * im.width + x) * 4];
        return {c[0], c[1], c[2]};
    }
    // Pixels of a rectangle (inclusive left/top, exclusive right/bottom) that show mostly blue.
    static int blue(const Image& im, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min<int>(y1, int(im.height)); ++y)
            for (int x = std::max(x0, 0); x < std::min<int>(x1, int(im.width)); ++x) {
                const std::uint8_t* c = &im.rgba[(std::size_t(y) * im.width + std::size_t(x)) * 4];
                n += c[2] > 120 && c[0] < 60 && c[1] < 60;
            }
        return n;
    }
    void go(Screen s) {
        app.world().resource<engine::app::NextState<Screen>>().set(s);
        app.update();
    }
    login::Front& front() { return app.world().resource<login::Front>(); }

    engine::app::App app;
};

TEST_F(SceneDrawn, LoginSceneShowsTheShipAndTheCharactersOnDeck) {
    for (int i = 0; i < 3; ++i) app.update();
    const Image im = shot("");
    ASSERT_EQ(im.width, 640u);
    // The near ship's card, half way up, and the first deck hand's body.
    const support::Rgb ship = px(im, on_screen({0, -40, -80000 + 160}));
    EXPECT_EQ(support::hue(ship), "red") << ship[0] << "," << ship[1] << "," << ship[2];
    const support::Rgb hand = px(im, on_screen({-126, -420, -80000 + 260 + 90}));
    EXPECT_EQ(support::hue(hand), "green") << hand[0] << "," << hand[1] << "," << hand[2];
    EXPECT_EQ(support::hue(px(im, {5, 5})), "black") << "the login camera clears to black";
}

TEST_F(SceneDrawn, SelectSceneWithTwoCharactersAndTheFacePreview) {
    go(Screen::Select);
    for (const char* name : {"Ardent", "Bryn"}) {
        net::CharInfo c;
        c.name = name;
        c.class_ = 2;
        c.level = 12;
        front().chars.push_back(c);
    }
    front().chosen = true;
    front().picked = 1;
    for (int i = 0; i < 3; ++i) app.update();
    const Image im = shot("");
    for (std::size_t slot : {0u, 1u}) {
        const glm::vec2 at = on_screen({login::slot_x(slot), 200 - 20, -40000 + 160});
        const support::Rgb body = px(im, at);
        EXPECT_EQ(support::hue(body), "green") << slot << " at " << at.x << "," << at.y << ": " << body[0] << ","
                                               << body[1] << "," << body[2];
    }
    const int face_x = 282, face_y = 150, face_w = 75, face_h = 80;
    EXPECT_EQ(blue(im, 0, 0, 640, 480), 0) << "no face while the create panel is closed";

    front().create_open = true;
    front().create_slide = 1;
    front().class_ = 0;
    for (int i = 0; i < 3; ++i) app.update();
    const Image open = shot("-create");
    const int inside = blue(open, face_x, face_y, face_x + face_w, face_y + face_h);
    EXPECT_GT(inside, 200) << "the face inside its viewport";
    EXPECT_EQ(blue(open, 0, 0, 640, 480), inside) << "and nowhere else";

    front().create_open = false;
    for (int i = 0; i < 2; ++i) app.update();
    EXPECT_EQ(blue(shot("-closed"), 0, 0, 640, 480), 0);
}

}  // namespace
