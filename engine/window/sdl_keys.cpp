// Key tables: SDL scancode -> physical KeyCode, SDL keycode -> named logical key; other
// printable keycodes become characters (their text comes from SDL's text event).
#include "engine/window/sdl_keys.hpp"

#include <array>
#include <utility>

namespace engine::window::internal {

namespace {

using input::KeyCode;
using input::NamedKey;

// Physical side of the mapping, keyed by position on the board and not by what the layout prints
// there. On a French AZERTY layout, the key at the US Q position arrives as SDL_SCANCODE_Q and
// gives KeyQ, while its keycode gives the logical character "a". key_code() takes the first match,
// so a scancode should be listed once. A scancode left out of the table still reaches the game,
// but as Unidentified.
constexpr std::pair<SDL_Scancode, KeyCode> SCANCODES[] = {
    {SDL_SCANCODE_A, KeyCode::KeyA}, {SDL_SCANCODE_B, KeyCode::KeyB}, {SDL_SCANCODE_C, KeyCode::KeyC},
    {SDL_SCANCODE_D, KeyCode::KeyD}, {SDL_SCANCODE_E, KeyCode::KeyE}, {SDL_SCANCODE_F, KeyCode::KeyF},
    {SDL_SCANCODE_G, KeyCode::KeyG}, {SDL_SCANCODE_H, KeyCode::KeyH}, {SDL_SCANCODE_I, KeyCode::KeyI},
    {SDL_SCANCODE_J, KeyCode::KeyJ}, {SDL_SCANCODE_K, KeyCode::KeyK}, {SDL_SCANCODE_L, KeyCode::KeyL},
    {SDL_SCANCODE_M, KeyCode::KeyM}, {SDL_SCANCODE_N, KeyCode::KeyN}, {SDL_SCANCODE_O, KeyCode::KeyO},
    {SDL_SCANCODE_P, KeyCode::KeyP}, {SDL_SCANCODE_Q, KeyCode::KeyQ}, {SDL_SCANCODE_R, KeyCode::KeyR},
    {SDL_SCANCODE_S, KeyCode::KeyS}, {SDL_SCANCODE_T, KeyCode::KeyT}, {SDL_SCANCODE_U, KeyCode::KeyU},
    {SDL_SCANCODE_V, KeyCode::KeyV}, {SDL_SCANCODE_W, KeyCode::KeyW}, {SDL_SCANCODE_X, KeyCode::KeyX},
    {SDL_SCANCODE_Y, KeyCode::KeyY}, {SDL_SCANCODE_Z, KeyCode::KeyZ},
    {SDL_SCANCODE_1, KeyCode::Digit1}, {SDL_SCANCODE_2, KeyCode::Digit2}, {SDL_SCANCODE_3, KeyCode::Digit3},
    {SDL_SCANCODE_4, KeyCode::Digit4}, {SDL_SCANCODE_5, KeyCode::Digit5}, {SDL_SCANCODE_6, KeyCode::Digit6},
    {SDL_SCANCODE_7, KeyCode::Digit7}, {SDL_SCANCODE_8, KeyCode::Digit8}, {SDL_SCANCODE_9, KeyCode::Digit9},
    {SDL_SCANCODE_0, KeyCode::Digit0},
    {SDL_SCANCODE_RETURN, KeyCode::Enter}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_TAB, KeyCode::Tab}, {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_MINUS, KeyCode::Minus}, {SDL_SCANCODE_EQUALS, KeyCode::Equal},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::BracketLeft}, {SDL_SCANCODE_RIGHTBRACKET, KeyCode::BracketRight},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash}, {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote}, {SDL_SCANCODE_GRAVE, KeyCode::Backquote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma}, {SDL_SCANCODE_PERIOD, KeyCode::Period}, {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_F1, KeyCode::F1}, {SDL_SCANCODE_F2, KeyCode::F2}, {SDL_SCANCODE_F3, KeyCode::F3},
    {SDL_SCANCODE_F4, KeyCode::F4}, {SDL_SCANCODE_F5, KeyCode::F5}, {SDL_SCANCODE_F6, KeyCode::F6},
    {SDL_SCANCODE_F7, KeyCode::F7}, {SDL_SCANCODE_F8, KeyCode::F8}, {SDL_SCANCODE_F9, KeyCode::F9},
    {SDL_SCANCODE_F10, KeyCode::F10}, {SDL_SCANCODE_F11, KeyCode::F11}, {SDL_SCANCODE_F12, KeyCode::F12},
    {SDL_SCANCODE_F13, KeyCode::F13},
    {SDL_SCANCODE_PRINTSCREEN, KeyCode::PrintScreen}, {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause}, {SDL_SCANCODE_INSERT, KeyCode::Insert}, {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp}, {SDL_SCANCODE_DELETE, KeyCode::Delete}, {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_RIGHT, KeyCode::ArrowRight}, {SDL_SCANCODE_LEFT, KeyCode::ArrowLeft},
    {SDL_SCANCODE_DOWN, KeyCode::ArrowDown}, {SDL_SCANCODE_UP, KeyCode::ArrowUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock}, {SDL_SCANCODE_KP_DIVIDE, KeyCode::NumpadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::NumpadMultiply}, {SDL_SCANCODE_KP_MINUS, KeyCode::NumpadSubtract},
    {SDL_SCANCODE_KP_PLUS, KeyCode::NumpadAdd}, {SDL_SCANCODE_KP_ENTER, KeyCode::NumpadEnter},
    {SDL_SCANCODE_KP_1, KeyCode::Numpad1}, {SDL_SCANCODE_KP_2, KeyCode::Numpad2}, {SDL_SCANCODE_KP_3, KeyCode::Numpad3},
    {SDL_SCANCODE_KP_4, KeyCode::Numpad4}, {SDL_SCANCODE_KP_5, KeyCode::Numpad5}, {SDL_SCANCODE_KP_6, KeyCode::Numpad6},
    {SDL_SCANCODE_KP_7, KeyCode::Numpad7}, {SDL_SCANCODE_KP_8, KeyCode::Numpad8}, {SDL_SCANCODE_KP_9, KeyCode::Numpad9},
    {SDL_SCANCODE_KP_0, KeyCode::Numpad0}, {SDL_SCANCODE_KP_PERIOD, KeyCode::NumpadDecimal},
    {SDL_SCANCODE_APPLICATION, KeyCode::ContextMenu},
    {SDL_SCANCODE_LCTRL, KeyCode::ControlLeft}, {SDL_SCANCODE_LSHIFT, KeyCode::ShiftLeft},
    {SDL_SCANCODE_LALT, KeyCode::AltLeft}, {SDL_SCANCODE_LGUI, KeyCode::SuperLeft},
    {SDL_SCANCODE_RCTRL, KeyCode::ControlRight}, {SDL_SCANCODE_RSHIFT, KeyCode::ShiftRight},
    {SDL_SCANCODE_RALT, KeyCode::AltRight}, {SDL_SCANCODE_RGUI, KeyCode::SuperRight},
    {SDL_SCANCODE_PASTE, KeyCode::Paste}, {SDL_SCANCODE_COPY, KeyCode::Copy}, {SDL_SCANCODE_CUT, KeyCode::Cut},
    {SDL_SCANCODE_AC_BACK, KeyCode::BrowserBack},
};

// Logical side, keyed by meaning, so several SDL keys may share one name: Return and keypad Enter
// both give Enter, and left and right Shift both give Shift. Code that must tell them apart has to
// look at the physical code from SCANCODES. Space, Tab, Escape and Backspace must stay listed
// here, because logical_key() would otherwise return Space as the character " " and the other
// three as an empty key.
constexpr std::pair<SDL_Keycode, NamedKey> NAMED[] = {
    {SDLK_RETURN, NamedKey::Enter}, {SDLK_KP_ENTER, NamedKey::Enter}, {SDLK_TAB, NamedKey::Tab},
    {SDLK_SPACE, NamedKey::Space}, {SDLK_ESCAPE, NamedKey::Escape}, {SDLK_BACKSPACE, NamedKey::Backspace},
    {SDLK_DELETE, NamedKey::Delete}, {SDLK_INSERT, NamedKey::Insert},
    {SDLK_LEFT, NamedKey::ArrowLeft}, {SDLK_RIGHT, NamedKey::ArrowRight}, {SDLK_UP, NamedKey::ArrowUp},
    {SDLK_DOWN, NamedKey::ArrowDown}, {SDLK_HOME, NamedKey::Home}, {SDLK_END, NamedKey::End},
    {SDLK_PAGEUP, NamedKey::PageUp}, {SDLK_PAGEDOWN, NamedKey::PageDown},
    {SDLK_PASTE, NamedKey::Paste}, {SDLK_COPY, NamedKey::Copy}, {SDLK_CUT, NamedKey::Cut},
    {SDLK_LSHIFT, NamedKey::Shift}, {SDLK_RSHIFT, NamedKey::Shift}, {SDLK_LCTRL, NamedKey::Control},
    {SDLK_RCTRL, NamedKey::Control}, {SDLK_LALT, NamedKey::Alt}, {SDLK_RALT, NamedKey::Alt},
    {SDLK_LGUI, NamedKey::Super}, {SDLK_RGUI, NamedKey::Super}, {SDLK_CAPSLOCK, NamedKey::CapsLock},
    {SDLK_NUMLOCKCLEAR, NamedKey::NumLock},
    {SDLK_F1, NamedKey::F1}, {SDLK_F2, NamedKey::F2}, {SDLK_F3, NamedKey::F3}, {SDLK_F4, NamedKey::F4},
    {SDLK_F5, NamedKey::F5}, {SDLK_F6, NamedKey::F6}, {SDLK_F7, NamedKey::F7}, {SDLK_F8, NamedKey::F8},
    {SDLK_F9, NamedKey::F9}, {SDLK_F10, NamedKey::F10}, {SDLK_F11, NamedKey::F11}, {SDLK_F12, NamedKey::F12},
    {SDLK_PRINTSCREEN, NamedKey::PrintScreen}, {SDLK_PAUSE, NamedKey::Pause}, {SDLK_APPLICATION, NamedKey::ContextMenu},
};

// Encodes one code point as UTF-8, choosing one to four bytes by range. The first byte carries the
// length mark and the top bits, and each byte after it carries six bits under the mark 0x80.
std::string utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        // ASCII is its own encoding: 0x61 becomes the single byte "a".
        s += char(cp);
    } else if (cp < 0x800) {
        // Two bytes. For U+00E9, 0xE9 >> 6 is 3, so the lead byte is 0xC3.
        s += char(0xC0 | (cp >> 6));
        // The low six bits of 0xE9 are 0x29, which gives 0xA9 and completes C3 A9.
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes. For U+20AC, the shift by 12 leaves 2, so the lead byte is 0xE2.
        s += char(0xE0 | (cp >> 12));
        // The mask drops the bits already written to the lead byte: 0x20AC >> 6 is 0x82, masked to
        // 0x02, which gives 0x82. The last byte is then 0xAC.
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        // Four bytes, for code points above U+FFFF. U+1F600 gives F0 9F 98 80; its top bits are
        // zero here, so the lead byte is the bare mark 0xF0.
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    // A value of 0x110000 or more is beyond Unicode and matches no branch, so the result is an
    // empty string.
    return s;
}

}  // namespace

// Linear search of a short table, run once for each key event. The result does not depend on the
// keyboard layout.
input::KeyCode key_code(SDL_Scancode sc) {
    for (auto [s, k] : SCANCODES)
        if (s == sc) return k;
    // The caller still gets a valid code, so Pump::key() queues the event and its logical key and
    // text remain usable.
    return KeyCode::Unidentified;
}

// Tries the named keys first and then falls back to a character. The order matters for Space,
// whose keycode 0x20 would also pass the printable test below. SDLK_a, not in the table, becomes
// the character "a" even with Shift held; Pump::text() later replaces it with what was really
// typed.
input::Key logical_key(SDL_Keycode kc) {
    for (auto [s, k] : NAMED)
        if (s == kc) return input::Key::of(k);
    // Printable keys carry their (unshifted) character; scancode-derived ones have the mask bit.
    if (kc > 0 && !(kc & SDLK_SCANCODE_MASK) && kc >= 0x20 && kc != 0x7F) return input::Key::character(utf8(uint32_t(kc)));
    // Reached by control codes and by scancode-derived keys missing from NAMED, such as the keypad
    // digits. Their key is left default here, and a text event that follows the press can still
    // fill in the character.
    return {};
}

}  // namespace engine::window::internal
