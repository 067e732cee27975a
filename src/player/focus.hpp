// Input housekeeping of the hero: the head's look toward the pointer, buttons let go when the
// window loses focus, modifier keys whose release never came, and the focus-back diagnostics.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"

namespace player {

// The head's target (yaw, pitch in degrees) for the pointer's way `way` (x, y on the ground,
// z the virtual height v) and the hero's rotation; (0, 0) while attacking.
glm::vec2 head_target(glm::vec3 way, const glm::quat& hero_rotation, bool attacking);
// Eases `current` toward `target` with 1 - 0.8^(25 dt).
glm::vec2 ease_head(glm::vec2 current, glm::vec2 target, float dt);

// The window lost focus: every held button is let go (counted as just released). True when a
// button was held, here or already let go by the engine in this frame; the caller logs it once.
bool release_buttons(engine::input::ButtonInput<engine::input::MouseButton>& buttons);

// Modifier keys that are held although the window's modifier state says they are up are let
// go (each with a log line). Keys whose modifier is on stay.
void release_modifiers(engine::input::ButtonInput<engine::input::KeyCode>& keys,
                       const engine::input::ModifiersChanged& state);

}  // namespace player
