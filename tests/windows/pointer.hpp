// Pointer steps of the windows' end-to-end tests: the pointer placed and the left button
// clicked at a point of the virtual screen (640 x 480), as the player's mouse does.
#pragma once

#include <glm/vec2.hpp>

#include "engine/app/app.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/screen.hpp"
#include "support/server/test_server.hpp"
#include "vocab/hud/display.hpp"

namespace windows_test {

inline engine::ecs::Entity primary_window(engine::app::App& app) {
    for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
    return {};
}

// Moves the pointer to `virt` and runs a frame, so hover sees it.
inline void pointer_at(engine::app::App& app, glm::vec2 virt) {
    const engine::ecs::Entity win = primary_window(app);
    const auto& w = app.world().get<engine::window::Window>(win);
    app.world().get_mut<engine::window::Window>(win)->physical_cursor = hud::scale(w, hud::Display{}).to_window(virt) * w.scale_factor();
    app.update();
}

// A left click at `virt`: the press, then the release a frame later.
inline void click(engine::app::App& app, glm::vec2 virt) {
    using engine::input::ButtonState;
    pointer_at(app, virt);
    for (ButtonState s : {ButtonState::Pressed, ButtonState::Released}) {
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left, s, primary_window(app)});
        app.update();
    }
}

// Whether the server heard exactly this frame from the client.
inline bool heard(const testserver::Server& server, const testserver::Bytes& want) {
    for (const testserver::Bytes& f : server.received())
        if (f == want) return true;
    return false;
}

}  // namespace windows_test
