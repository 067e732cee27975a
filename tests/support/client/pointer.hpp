// The pointer and clicks at a point of the virtual screen (640 x 480), with the window messages
// a player's mouse writes: the end-to-end tests of windows and buttons share these.
#pragma once

#include <glm/vec2.hpp>

#include "engine/app/app.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"

namespace support {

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

// A click of `button` at `virt`: the press, then the release a frame later.
inline void click_at(engine::app::App& app, glm::vec2 virt,
                     engine::input::MouseButton button = engine::input::MouseButton::Left) {
    using engine::input::ButtonState;
    pointer_at(app, virt);
    for (ButtonState s : {ButtonState::Pressed, ButtonState::Released}) {
        app.world().write_message(engine::input::MouseButtonInput{button, s, primary_window(app)});
        app.update();
    }
}

}  // namespace support
