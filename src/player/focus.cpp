// Head look, buttons let go on focus loss and stuck modifier keys (pure parts; the systems are in
// systems.cpp).
#include "player/focus.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "player/internal.hpp"

namespace player {

namespace log = engine::log;
using engine::input::KeyCode;

glm::vec2 head_target(glm::vec3 way, const glm::quat& rotation, bool attacking) {
    if (attacking || (way.x == 0 && way.y == 0)) return {0, 0};
    const glm::vec3 f3 = rotation * glm::vec3(0, -1, 0);
    const glm::vec2 f = glm::normalize(glm::vec2(f3.x, f3.y));
    const glm::vec2 w = glm::normalize(glm::vec2(way.x, way.y));
    float a = std::acos(std::clamp(glm::dot(f, w), -1.0f, 1.0f)) * 180.0f / internal::PI;
    if (f.x * w.y - f.y * w.x < 0) a = -a;
    return {-std::clamp(a, -60.0f, 60.0f), (180.0f - way.z) * 0.05f};
}

glm::vec2 ease_head(glm::vec2 current, glm::vec2 target, float dt) {
    const float k = 1.0f - std::pow(0.8f, 25.0f * dt);
    return current + (target - current) * k;
}

bool release_buttons(engine::input::ButtonInput<engine::input::MouseButton>& buttons) {
    // The engine's input step lets go of everything on focus loss before this runs; a button
    // just released in this frame was held when the focus went.
    const bool held = !buttons.get_pressed().empty() || !buttons.get_just_released().empty();
    buttons.release_all();
    return held;
}

void release_modifiers(engine::input::ButtonInput<KeyCode>& keys, const engine::input::ModifiersChanged& s) {
    if (keys.get_pressed().empty()) return;
    const struct {
        bool on;
        KeyCode left, right;
    } mods[] = {
        {s.shift, KeyCode::ShiftLeft, KeyCode::ShiftRight},
        {s.control, KeyCode::ControlLeft, KeyCode::ControlRight},
        {s.alt, KeyCode::AltLeft, KeyCode::AltRight},
        {s.super, KeyCode::SuperLeft, KeyCode::SuperRight},
    };
    static_assert(std::size(mods) == 4);
    for (const auto& m : mods) {
        if (m.on) continue;
        for (KeyCode k : {m.left, m.right}) {
            if (!keys.pressed(k)) continue;
            keys.release(k);
            log::info("player: {} let go, its release never came", engine::input::key_name(k));
        }
    }
}

}  // namespace player
