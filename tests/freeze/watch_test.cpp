// freeze::watch in a small app: a press on the world that the hero does not answer within
// 1.5 s is counted and kept once; presses on a window or during a pending click are not.
#include "freeze/freeze.hpp"
#include "freeze/systems.hpp"

#include "engine/app/app.hpp"
#include "vocab/freeze/record.hpp"

#include <gtest/gtest.h>

namespace {

using engine::input::MouseButton;

struct WatchApp {
    engine::App app;
    engine::ecs::Entity hero;

    WatchApp() {
        app.insert_resource(engine::time::Time<engine::time::Real>{});
        app.insert_resource(engine::input::ButtonInput<MouseButton>{});
        app.insert_resource(engine::input::Touches{});
        app.insert_resource(windows::PointerOverUi{});
        app.insert_resource(hud::Typing{});
        app.init_resource<freeze::Watch>();
        app.add_systems(engine::app::Update, freeze::watch);
        hero = app.world().spawn(player::Player{}, assets::Animated{});
    }
    // One frame of `secs`, with a press of `button` when given.
    void frame(float secs, std::optional<MouseButton> button = std::nullopt) {
        auto& w = app.world();
        w.resource<engine::time::Time<engine::time::Real>>().advance_by(
            std::chrono::duration_cast<engine::time::Duration>(std::chrono::duration<float>(secs)));
        auto& mouse = w.resource<engine::input::ButtonInput<MouseButton>>();
        mouse.release_all();
        mouse.clear();
        if (button) mouse.press(*button);
        app.update();
    }
    player::Player& player() { return *app.world().get_mut<player::Player>(hero); }
};

TEST(FreezeWatch, AnUnansweredClickIsCountedOnce) {
    WatchApp a;
    const auto before = freeze::COUNT.load();
    a.frame(0.1f, MouseButton::Left);
    a.frame(1.0f, MouseButton::Right);  // ignored while the first waits
    a.frame(0.3f);
    EXPECT_EQ(freeze::COUNT.load(), before) << "1.4 s after the click";
    a.frame(0.2f);
    EXPECT_EQ(freeze::COUNT.load(), before + 1);
    ASSERT_FALSE(freeze::recent().empty());
    EXPECT_TRUE(freeze::recent().back().starts_with("1.6 s: a click at none did nothing for 1.5 s: focus false,"))
        << freeze::recent().back();
    EXPECT_TRUE(freeze::recent().back().ends_with("longest frame 1000 ms")) << freeze::recent().back();
    a.frame(5.0f);
    EXPECT_EQ(freeze::COUNT.load(), before + 1);
}

TEST(FreezeWatch, AnsweredOrOnAWindowIsNotAFreeze) {
    WatchApp a;
    const auto before = freeze::COUNT.load();
    a.frame(0.1f, MouseButton::Left);
    a.frame(0.5f);
    a.player().tile = {139, 124};  // the hero steps off
    a.frame(2.0f);
    a.app.world().resource<windows::PointerOverUi>().over = true;
    a.frame(0.1f, MouseButton::Left);
    a.frame(2.0f);
    EXPECT_EQ(freeze::COUNT.load(), before);
}

}  // namespace
