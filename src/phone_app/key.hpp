// The keyboard message an on-screen key sends, for the fan menu and the phone keys.
#pragma once

#include <string_view>

#include "engine/ecs/entity.hpp"
#include "engine/input/keyboard.hpp"

namespace phone_app {

// The message for `code` to `window`: Enter, Escape and Tab as those named keys, any other
// code as a character key typing `text`; pressed or released, never a repeat.
engine::input::KeyboardInput key(engine::input::KeyCode code, std::string_view text, bool released,
                                 engine::ecs::Entity window);

}  // namespace phone_app
