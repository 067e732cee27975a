// The input plug-in and its systems: turn this frame's keyboard, mouse and touch messages into
// ButtonInput<KeyCode>, ButtonInput<Key>, ButtonInput<MouseButton> and Touches, in PreUpdate in
// the engine's input-read set. Focus loss releases every held key and button.
#pragma once

#include "engine/ecs/fwd.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace engine::app {
class App;
}

namespace engine::input {

struct InputPlugin {
    void build(app::App& app) const;
};

// Registers the input message types (the window plug-in writes them even without this plug-in).
void add_input_messages(app::App& app);

// The systems, for apps that register them by hand.
// `held`: the logical keys each physical key pressed, released with it even when the release
// reports another logical key (Shift let go first: "A" pressed, "a" released).
void keyboard_input(ecs::ResMut<ButtonInput<KeyCode>> codes, ecs::ResMut<ButtonInput<Key>> keys,
                    ecs::MessageReader<KeyboardInput> events, ecs::MessageReader<KeyboardFocusLost> lost,
                    ecs::Local<std::vector<std::pair<KeyCode, Key>>> held);
// `held_over`: releases (lifts) that came in the frame of their press, applied the next frame.
void mouse_button_input(ecs::ResMut<ButtonInput<MouseButton>> buttons, ecs::MessageReader<MouseButtonInput> events,
                        ecs::MessageReader<KeyboardFocusLost> lost, ecs::Local<std::vector<MouseButton>> held_over);
void touch_input(ecs::ResMut<Touches> touches, ecs::MessageReader<TouchInput> events,
                 ecs::MessageReader<KeyboardFocusLost> lost, ecs::Local<std::vector<TouchInput>> held_over);

}  // namespace engine::input
