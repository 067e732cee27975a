// phone_app::key: the keyboard message of an on-screen key.
#include "phone_app/key.hpp"

#include <string>

namespace phone_app {

// The code alone picks the logical key. Enter, Escape and Tab ignore `text`, so press can pass an
// empty one with them. Any other code copies `text` into a string of its own, so the view need not
// outlive the call.
engine::input::KeyboardInput key(engine::input::KeyCode code, std::string_view text, bool released,
                                 engine::ecs::Entity window) {
    using engine::input::Key;
    using engine::input::KeyCode;
    using engine::input::NamedKey;
    engine::input::KeyboardInput k;
    k.key_code = code;
    k.logical_key = code == KeyCode::Enter    ? Key::of(NamedKey::Enter)
                    : code == KeyCode::Escape ? Key::of(NamedKey::Escape)
                    : code == KeyCode::Tab    ? Key::of(NamedKey::Tab)
                                              : Key::character(std::string(text));
    k.state = released ? engine::input::ButtonState::Released : engine::input::ButtonState::Pressed;
    k.window = window;
    return k;
}

}  // namespace phone_app
