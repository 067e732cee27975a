// The headless app the developer plug-in's tests start from: a manual 100 ms clock and the
// input messages the scripted steps write.
#pragma once

#include <chrono>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"

namespace dev_test {

inline void headless_inputs(engine::App& app) {
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
    app.add_message<engine::input::KeyboardInput>();
    app.add_message<engine::input::MouseButtonInput>();
    app.add_message<engine::input::TouchInput>();
    app.add_message<engine::input::MouseWheel>();
    app.add_message<engine::window::WindowFocused>();
}

}  // namespace dev_test
