// SDL scancodes and keycodes to the engine's KeyCode and Key (internal to engine/window,
// used by the event pump).
#pragma once

#include <SDL2/SDL.h>

#include "engine/input/keyboard.hpp"

namespace engine::window::internal {

input::KeyCode key_code(SDL_Scancode sc);
input::Key logical_key(SDL_Keycode kc);

}  // namespace engine::window::internal
