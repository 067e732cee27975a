// End-to-end client runs: the client's own plug-ins in a hidden window against a scripted
// server on loopback, stepped frame by frame until a condition holds.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "assets/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "login/login.hpp"
#include "login/plugin.hpp"
#include "vocab/login/screen.hpp"
#include "online/plugin.hpp"
#include "player/plugin.hpp"
#include "vocab/player/player.hpp"
#include "support/screen/capture.hpp"
#include "support/server/test_server.hpp"
#include "windows/plugin.hpp"
#include "world/screens.hpp"
#include "world/plugin.hpp"
#include "support/sandbox/slack.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/paths/paths.hpp"

namespace support {

// Adds the window, the renderer and the client's plug-ins from the world to the login, with
// `more` (the plug-ins under test) between the hero and the windows, as the client orders
// them; a quick line to `server`. False when no GL context can be made here.
inline bool client_app(engine::app::App& app, const char* title, float width, float height,
                       const testserver::Server& server, const std::function<void(engine::app::App&)>& more = {}) {
    using namespace std::chrono_literals;
    internal::say_end_to_end(std::string("the client's plug-ins (") + title + ") against " + server.address());
    engine::window::Window w;
    w.title = title;
    w.resolution = engine::window::WindowResolution::logical(width, height);
    w.visible = false;
    app.add_plugins(engine::render::DefaultPlugins().set(engine::window::WindowPlugin{w}));
    if (!engine::window::gl_context_current()) return false;
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
    app.add_plugins(engine::ui::UiPlugin{});
    app.add_plugins(assets::AssetsPlugin{});
    app.add_plugins(world::WorldPlugin{});
    net::Settings quick;
    quick.connect_timeout = 1s;
    quick.command_poll = 20ms;
    app.add_plugins(online::OnlinePlugin{.address = server.address(), .settings = quick, .lag = 0ms});
    app.add_plugins(player::PlayerPlugin{});
    if (more) more(app);
    app.add_plugins(windows::WindowsPlugin{});
    app.add_plugins(login::LoginPlugin{});
    return true;
}

// Steps `app` until `done` holds; false after `limit` of real time.
template <class F>
bool until(engine::app::App& app, F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + slack(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        app.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The same, stepping no faster than the 50 ms a frame the app's clock counts: the client's
// clock then keeps behind the test server's wall clock, so a server's timer (a ward ended after
// two seconds) comes before the client's own timer for it would run out on an idle machine.
template <class F>
bool until_paced(engine::app::App& app, F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + slack(limit);
    auto next = std::chrono::steady_clock::now();
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now > end) return false;
        if (now < next) std::this_thread::sleep_until(next);
        next += std::chrono::milliseconds(50);
        app.update();
    }
    return true;
}

inline bool playing(engine::app::App& app) {
    auto* s = app.world().try_resource<engine::app::State<login::Screen>>();
    return s && s->current == login::Screen::Playing;
}

// The loading screen is up.
inline bool loading(engine::app::App& app) {
    for (auto e : app.world().query<engine::ecs::Entity, engine::ecs::With<world::Loading>>()) return (void)e, true;
    return false;
}

// How long entering the world may take: loading models with the software renderer on a
// machine busy with a parallel build takes well over ten seconds.
inline constexpr std::chrono::seconds ENTER_LIMIT{60};

// Steps `app` until the hero plays on a loaded map and `also` holds.
template <class F = bool (*)()>
bool until_in_world(engine::app::App& app, F also = [] { return true; }) {
    return until(app, [&] { return playing(app) && !loading(app) && also(); }, ENTER_LIMIT);
}

// client_app, stepped until the hero plays on a loaded map; false when no GL context can be
// made or the hero never got there.
inline bool enter_world(engine::app::App& app, const char* title, const testserver::Server& server,
                        const std::function<void(engine::app::App&)>& more) {
    if (!client_app(app, title, 640, 480, server, more)) return false;
    return until_in_world(app);
}

// A key pressed in one frame and released in the next.
inline void press(engine::app::App& app, engine::input::KeyboardInput k) {
    k.state = engine::input::ButtonState::Pressed;
    app.world().write_message(k);
    app.update();
    k.state = engine::input::ButtonState::Released;
    app.world().write_message(k);
    app.update();
}
inline void press(engine::app::App& app, engine::input::NamedKey named, engine::input::KeyCode code) {
    press(app, {.key_code = code, .logical_key = engine::input::Key::of(named)});
}
// Each character typed as the window's text events give them.
inline void type(engine::app::App& app, std::string_view text) {
    for (char c : text)
        press(app, {.logical_key = engine::input::Key::character(std::string(1, c)), .text = std::string(1, c)});
}

// The window after one more frame, also kept as "<prefix>-<test name>.png" in the build folder
// for a look.
inline engine::render::Image capture_kept(engine::app::App& app, const std::string& prefix) {
    engine::render::Image out = capture(app);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    (void)engine::render::save_image(support::binary_dir() + "/" + prefix + "-" + info->name() + ".png",
                                     out.width, out.height, out.rgba);
    return out;
}

}  // namespace support

// Ends the test unless `entered` (a call that should have entered the world) holds: skipped
// where no GL context can be made, failed otherwise.
#define ENTERED_OR_SKIP(entered)                                                                     \
    if (!(entered)) {                                                                                \
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here"; \
        FAIL() << "the hero did not get into the world";                                             \
    }
