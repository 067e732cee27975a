// Fighting as the player does in end-to-end runs: the pointer over a monster's body and the
// left button held until it falls, with the same window messages a mouse writes.
#pragma once

#include <chrono>
#include <optional>

#include <glm/glm.hpp>

#include "engine/app/app.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/window/window.hpp"
#include "support/client/client.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/player/player.hpp"

namespace support {

// Where a point of the map's frame shows in the window, in logical pixels, as the pointer's
// camera ray sees it (the camera hangs under the map's root).
inline std::optional<glm::vec2> on_screen(engine::app::App& app, glm::vec3 p) {
    for (const auto& w : app.world().query<const engine::window::Window>()) {
        const glm::vec2 size(w.width(), w.height());
        for (auto [t, proj] : app.world().query<const engine::render::Transform, const engine::render::Projection,
                                                engine::ecs::With<player::OrbitCam>>())
            return engine::render::world_to_viewport(proj.matrix(size), t.matrix(), size, p);
    }
    return std::nullopt;
}

// The pointer put at `at` (logical pixels) on the window.
inline void point(engine::app::App& app, glm::vec2 at) {
    for (auto w : app.world().query<engine::ecs::Mut<engine::window::Window>>())
        w->physical_cursor = at * w.read().scale_factor();
}

// The left button pressed or let go over the window.
inline void left_button(engine::app::App& app, engine::input::ButtonState s) {
    for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) {
        (void)w;
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left, s, e});
    }
}

// The living actor of object id `id` in view.
inline const actors::Actor* living(engine::app::App& app, std::uint16_t id) {
    const auto e = app.world().resource<actors::Actors>().try_get(id);
    const actors::Actor* a = e ? app.world().try_get<actors::Actor>(*e) : nullptr;
    return a && !a->dead ? a : nullptr;
}

// The pointer on the middle of the body of actor `id`; false when it is not in view or not on
// the screen.
inline bool point_at_actor(engine::app::App& app, std::uint16_t id) {
    const auto e = app.world().resource<actors::Actors>().try_get(id);
    if (!e) return false;
    const auto* t = app.world().try_get<engine::render::Transform>(*e);
    if (!t) return false;
    const auto at = on_screen(app, t->translation + glm::vec3(0, 0, 75));
    if (!at) return false;
    point(app, *at);
    return true;
}

// Waits for monster `id` to stand in view, presses the left button on it and holds it there,
// following it, until it falls (dead or gone from view), then lets go; false when it never
// came or still stands after `limit`.
inline bool strike_down(engine::app::App& app, std::uint16_t id, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    using engine::input::ButtonState;
    if (!until(app, [&] { return living(app, id) != nullptr; })) return false;
    int aimed = 0;  // frames with the pointer on it: the press comes once the hover has seen it
    const bool fell = until(
        app,
        [&] {
            if (!living(app, id)) return true;
            if (!point_at_actor(app, id)) return false;
            if (++aimed == 3) left_button(app, ButtonState::Pressed);
            return false;
        },
        limit);
    left_button(app, ButtonState::Released);
    app.update();
    return fell;
}

}  // namespace support
