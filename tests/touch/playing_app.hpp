// A headless app playing on an 800 x 400 touch screen with the touch plug-in: the hero on tile
// (130, 125) with no camera, so nothing is on the screen and no actor is under a finger. A test
// adds its own resources and systems round the plug-in through the two hooks.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "combat/pk.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/input/input.hpp"
#include "touch/placed.hpp"
#include "touch/plugin.hpp"

namespace touch_test {

class PlayingApp : public ::testing::Test {
protected:
    // Called before and after the touch plug-in is added.
    virtual void before_touch() {}
    virtual void after_touch() {}

    void SetUp() override {
        using namespace std::chrono_literals;
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
        app.add_plugins(engine::input::InputPlugin{});
        app.insert_state(login::Screen::Playing);
        app.init_resource<windows::Open>();
        app.init_resource<ui::Panes>();
        app.init_resource<combat::PkStates>();
        before_touch();
        app.add_plugins(touch::TouchPlugin{});
        after_touch();
        engine::window::Window w;
        w.resolution = engine::window::WindowResolution::logical(800, 400);
        window = app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
        player::Player hero;
        hero.tile = {130, 125};
        app.world().spawn(engine::render::Transform{}, engine::render::GlobalTransform{}, std::move(hero));
        app.update();
        // A first finger makes the screen a touch screen (the pads' layout follows).
        finger(engine::input::TouchPhase::Started, {400, 100}, 99);
        app.update();
        finger(engine::input::TouchPhase::Ended, {400, 100}, 99);
        frames(3);
    }
    glm::vec2 pad(touch::Pad p) {
        const auto& w = app.world().get<engine::window::Window>(window);
        return touch::placed(w, app.world().resource<hud::Display>(), p, &app.world().resource<windows::Open>());
    }
    void finger(engine::input::TouchPhase phase, glm::vec2 at, std::uint64_t id = 1) {
        app.world().write_message(engine::input::TouchInput{phase, at, id, window});
    }
    void tap(glm::vec2 at, std::uint64_t id = 1) {
        finger(engine::input::TouchPhase::Started, at, id);
        app.update();
        finger(engine::input::TouchPhase::Ended, at, id);
        app.update();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
    touch::Fingers& fingers() { return app.world().resource<touch::Fingers>(); }

    engine::app::App app;
    engine::ecs::Entity window;
};

}  // namespace touch_test
