// Keyboard: physical key codes, logical keys (named keys or characters with their text), the
// keyboard message of one press or release, focus loss and modifier-state changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ecs/entity.hpp"

namespace engine::input {

// Physical keys, by their place on a US keyboard.
enum class KeyCode : uint16_t {
    Unidentified,
    KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
    KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Enter, Escape, Backspace, Tab, Space,
    Minus, Equal, BracketLeft, BracketRight, Backslash, Semicolon, Quote, Backquote, Comma, Period, Slash,
    CapsLock,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13,
    PrintScreen, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown,
    ArrowRight, ArrowLeft, ArrowDown, ArrowUp,
    NumLock, NumpadDivide, NumpadMultiply, NumpadSubtract, NumpadAdd, NumpadEnter,
    Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9, Numpad0, NumpadDecimal,
    ContextMenu,
    ControlLeft, ShiftLeft, AltLeft, SuperLeft, ControlRight, ShiftRight, AltRight, SuperRight,
    Paste, Copy, Cut,
    BrowserBack,  // a phone's Back key
    COUNT,
};

std::string_view key_name(KeyCode k);

enum class NamedKey : uint8_t {
    Enter, Tab, Space, Escape, Backspace, Delete, Insert,
    ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Home, End, PageUp, PageDown,
    Paste, Copy, Cut,
    Shift, Control, Alt, Super, CapsLock, NumLock,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PrintScreen, Pause, ContextMenu,
};

// The key's meaning under the current layout: a named key, or the character(s) it types.
struct Key {
    enum class Kind : uint8_t { Unidentified, Named, Character };
    Kind kind = Kind::Unidentified;
    NamedKey named = NamedKey::Enter;  // for Named
    std::string chars;                 // for Character, UTF-8

    static Key of(NamedKey k) { return {Kind::Named, k, {}}; }
    static Key character(std::string s) { return {Kind::Character, NamedKey::Enter, std::move(s)}; }
    bool is(NamedKey k) const { return kind == Kind::Named && named == k; }
    bool is_char(std::string_view s) const { return kind == Kind::Character && chars == s; }
    friend bool operator==(const Key&, const Key&) = default;
};

enum class ButtonState : uint8_t { Pressed, Released };

// The modifier keys held when a key went down or up. A chord typed faster than a frame
// (Shift down, Z down, Z up, Shift up) leaves Shift up in the frame's key state, so a chord is
// read from the event of its key, never from the state.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool super = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// One key press or release. Systems may edit these messages (drop the text, ...) or write new
// ones in the same frame; readers later in the frame see the result.
struct KeyboardInput {
    KeyCode key_code = KeyCode::Unidentified;
    Key logical_key{};
    ButtonState state = ButtonState::Pressed;
    std::optional<std::string> text{};  // what the press types, if anything
    bool repeat = false;              // held down and repeating
    ecs::Entity window{};
    Modifiers modifiers{};  // held with this press or release, as the window system told it
};

// The modifiers held with the first press (not a repeat) of `code` among a frame's events;
// none when no event of the frame pressed it.
template <class Events>
std::optional<Modifiers> press_modifiers(const Events& events, KeyCode code) {
    for (const KeyboardInput& k : events)
        if (k.key_code == code && k.state == ButtonState::Pressed && !k.repeat) return k.modifiers;
    return std::nullopt;
}

// The window lost keyboard focus; every held key is released.
struct KeyboardFocusLost {};

// The window system's modifier state changed.
struct ModifiersChanged {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool super = false;
    ecs::Entity window{};
};

}  // namespace engine::input
