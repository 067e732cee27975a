// The head bars in a headless app: made once the main bar is more than half way away, placed
// over the hero's head point through the orbit camera, hidden when the camera lags a layout
// change while the experience line stays, and logged only after 40 px of movement.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "logged.hpp"
#include "support/sandbox/log_capture.hpp"
#include "touch_hud/head.hpp"

namespace {

using engine::render::Visibility;
namespace eui = engine::ui;

class HeadApp : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_state(login::Screen::Playing);
        hud::Display d;
        d.touch = true;  // 800 x 400 driven by touch: a phone screen
        app.insert_resource(d);
        hud::Stats s;
        s.life = 50, s.max_life = 200, s.mana = 300, s.max_mana = 200, s.level = 1, s.experience = 50;
        app.insert_resource(s);
        app.add_systems(engine::app::Update, touch_hud::draw_head);
        engine::window::Window w;
        w.resolution = engine::window::WindowResolution::logical(800, 400, 1);
        app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
        hero = app.world().spawn(player::Player{}, engine::render::GlobalTransform{});
        engine::render::Camera cam;
        cam.computed_viewport_size = {800, 400};
        cam.computed_projection = glm::perspective(0.8f, 2.0f, 1.0f, 10000.0f);
        camera = app.world().spawn(std::move(cam), player::OrbitCam{},
                                   engine::render::GlobalTransform{glm::inverse(glm::lookAt(
                                       glm::vec3(0, 600, 1200), glm::vec3(0), glm::vec3(0, 1, 0)))});
    }
    void slide(float b) { app.world().resource_mut<hud::Display>()->bar_slid = b; }
    template <class M>
    engine::ecs::Entity one() {
        for (engine::ecs::Entity e : app.world().query<engine::ecs::Entity, engine::ecs::With<M>>()) return e;
        return engine::ecs::Entity::null();
    }
    Visibility vis(engine::ecs::Entity e) { return app.world().get<Visibility>(e); }
    const eui::Node& node(engine::ecs::Entity e) { return app.world().get<eui::Node>(e); }

    engine::app::App app;
    engine::ecs::Entity hero, camera;
};

TEST_F(HeadApp, ShowsOnceTheBarIsAwayOverTheHeroWithFillsAndTheExperienceLine) {
    support::LogCapture log;
    app.update();
    EXPECT_EQ(one<touch_hud::HeadBars>(), engine::ecs::Entity::null()) << "the bar at rest: nothing made";
    slide(1);
    app.update();
    app.update();
    const auto bars = one<touch_hud::HeadBars>(), line = one<touch_hud::XpLine>();
    ASSERT_NE(bars, engine::ecs::Entity::null());
    EXPECT_EQ(vis(bars), Visibility::Inherited);
    EXPECT_EQ(vis(line), Visibility::Inherited);
    EXPECT_EQ(node(line).top, eui::Val::px(397)) << "3 px high along the bottom";
    EXPECT_EQ(node(line).width, eui::Val::px(800));
    EXPECT_EQ(node(one<touch_hud::XpFill>()).width, eui::Val::percent(50)) << "level 1 with 50 of 100";
    for (auto [f, n] : app.world().query<const touch_hud::HeadFill, const eui::Node>())
        EXPECT_EQ(n.width, eui::Val::percent(f.life ? 25 : 100)) << "mana above its maximum fills, no more";
    const float left = node(bars).left.value;
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 800);
    EXPECT_EQ(log.count(logged::touch_hud::HEAD_BARS), 1);

    // A walk of a few pixels moves the bars and logs nothing new.
    app.world().get_mut<engine::render::GlobalTransform>(hero)->matrix = glm::translate(glm::mat4(1), glm::vec3(5, 0, 0));
    app.update();
    EXPECT_NE(node(bars).left.value, left);
    EXPECT_EQ(log.count(logged::touch_hud::HEAD_BARS), 1);

    // The camera three pixels narrower than the view: the bars hide, the line stays.
    app.world().get_mut<engine::render::Camera>(camera)->computed_viewport_size = {797, 400};
    app.update();
    EXPECT_EQ(vis(bars), Visibility::Hidden);
    EXPECT_EQ(vis(line), Visibility::Inherited);

    slide(0);
    app.update();
    EXPECT_EQ(vis(line), Visibility::Hidden) << "the bar back: hidden, not removed";
}

}  // namespace
