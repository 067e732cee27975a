// Chords: the modifier keys that went with a key press or a click. A chord is read from its
// key's event (or, for a click, from the modifiers held when it came), never from the frame's
// key state alone: one typed faster than a frame (Shift down, 1 down, 1 up, Shift up, as a key
// tool sends it) leaves no Shift held there by the time a system looks.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"

namespace engine::input {

// Held in either.
inline Modifiers either(const Modifiers& a, const Modifiers& b) {
    return {a.shift || b.shift, a.control || b.control, a.alt || b.alt, a.super || b.super};
}

// The modifier keys held in the key state now.
inline Modifiers held_modifiers(const ButtonInput<KeyCode>& keys) {
    return {keys.any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight}),
            keys.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight}),
            keys.any_pressed({KeyCode::AltLeft, KeyCode::AltRight}),
            keys.any_pressed({KeyCode::SuperLeft, KeyCode::SuperRight})};
}

// What went with a press: held with its event, or still held in the key state (which events
// written without their modifiers, as synthesized keys are, leave as the only sign).
inline Modifiers modifiers_with(const std::optional<Modifiers>& press, const ButtonInput<KeyCode>& keys) {
    return either(press.value_or(Modifiers{}), held_modifiers(keys));
}
inline Modifiers modifiers_with(const KeyboardInput& event, const ButtonInput<KeyCode>& keys) {
    return modifiers_with(event.modifiers, keys);
}

// What went with the frame's press of `code` among `events` (a frame's KeyboardInput).
template <class Events>
Modifiers chord(const Events& events, KeyCode code, const ButtonInput<KeyCode>& keys) {
    return modifiers_with(press_modifiers(events, code), keys);
}

// Resource: the modifiers held at each mouse button's last press, as the key events before it
// in the same pump left them (the window system gives a click none of its own). Kept until the
// button's next press, so the release and a drag read what went with their press.
struct ClickModifiers {
    std::array<Modifiers, 6> at{};  // by MouseButton
    void pressed(MouseButton b, const Modifiers& m) { at[std::size_t(b)] = m; }
};

// The tracker in a system's optional resource (std::optional<Res<ClickModifiers>>), or none.
template <class Resource>
const ClickModifiers* tracked(const std::optional<Resource>& clicks) {
    return clicks ? &**clicks : nullptr;
}

// What went with the press of mouse button `b`; the key state alone when nothing tracks clicks.
inline Modifiers click_chord(const ClickModifiers* clicks, MouseButton b, const ButtonInput<KeyCode>& keys) {
    return modifiers_with(clicks ? std::optional(clicks->at[std::size_t(b)]) : std::nullopt, keys);
}

// What went with this frame's left (else right) click; the modifiers held now when neither
// button was pressed this frame (a held button, a drag).
inline Modifiers click_or_held(const ClickModifiers* clicks, const ButtonInput<MouseButton>& buttons,
                               const ButtonInput<KeyCode>& keys) {
    if (buttons.just_pressed(MouseButton::Left)) return click_chord(clicks, MouseButton::Left, keys);
    if (buttons.just_pressed(MouseButton::Right)) return click_chord(clicks, MouseButton::Right, keys);
    return held_modifiers(keys);
}

}  // namespace engine::input
