// Parsing shared by the developer scripts.
#include "dev/script.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"

namespace dev {

using engine::input::KeyCode;
using engine::input::NamedKey;

namespace {

// Compares plain characters, so it does not depend on the locale and accepts negative char values,
// which std::isspace does not.
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

struct Named {
    std::string_view name;
    KeyCode code;
};
// key_code looks names up here by exact spelling, case included: "Enter" is found, "enter" is not.
// The three modifiers stand for the left-hand key.
constexpr std::array<Named, 18> NAMED{{{"Up", KeyCode::ArrowUp},
                                       {"Down", KeyCode::ArrowDown},
                                       {"Left", KeyCode::ArrowLeft},
                                       {"Right", KeyCode::ArrowRight},
                                       {"Tab", KeyCode::Tab},
                                       {"End", KeyCode::End},
                                       {"Home", KeyCode::Home},
                                       {"Enter", KeyCode::Enter},
                                       {"Space", KeyCode::Space},
                                       {"Escape", KeyCode::Escape},
                                       {"PageUp", KeyCode::PageUp},
                                       {"PageDown", KeyCode::PageDown},
                                       {"Delete", KeyCode::Delete},
                                       {"Backspace", KeyCode::Backspace},
                                       {"PrintScreen", KeyCode::PrintScreen},
                                       {"Alt", KeyCode::AltLeft},
                                       {"Ctrl", KeyCode::ControlLeft},
                                       {"Shift", KeyCode::ShiftLeft}}};

// Keys whose message names the key rather than a character.
struct Logical {
    KeyCode code;
    NamedKey key;
};
// key_message searches this table before its other cases, so a key listed here never reaches the
// code that derives a character from the key's name.
constexpr std::array<Logical, 17> LOGICAL{{{KeyCode::AltLeft, NamedKey::Alt},
                                           {KeyCode::Backspace, NamedKey::Backspace},
                                           {KeyCode::ControlLeft, NamedKey::Control},
                                           {KeyCode::Enter, NamedKey::Enter},
                                           {KeyCode::ShiftLeft, NamedKey::Shift},
                                           {KeyCode::Space, NamedKey::Space},
                                           {KeyCode::Tab, NamedKey::Tab},
                                           {KeyCode::Delete, NamedKey::Delete},
                                           {KeyCode::End, NamedKey::End},
                                           {KeyCode::Home, NamedKey::Home},
                                           {KeyCode::PageDown, NamedKey::PageDown},
                                           {KeyCode::PageUp, NamedKey::PageUp},
                                           {KeyCode::ArrowDown, NamedKey::ArrowDown},
                                           {KeyCode::ArrowLeft, NamedKey::ArrowLeft},
                                           {KeyCode::ArrowRight, NamedKey::ArrowRight},
                                           {KeyCode::ArrowUp, NamedKey::ArrowUp},
                                           {KeyCode::Escape, NamedKey::Escape}}};

// Works only where the enumerators follow each other without gaps: the letters, the digits and F1
// to F13 are reached this way.
KeyCode offset(KeyCode first, int n) { return KeyCode(int(first) + n); }

}  // namespace

std::optional<std::string> var(const char* name) {
    return env::text(name);
}

// Either switch is enough. The packet scripts are dropped when neither is present.
bool developer_run() { return env::present("VORN_OFFSCREEN") || env::present("VORN_USER"); }

// Cuts the script at semicolons, trims each piece and drops the empty ones: "1 a; ;2 b;" gives "1
// a" and "2 b". The result owns its text, so it may outlive `script`.
std::vector<std::string> steps(std::string_view script) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= script.size()) {
        // The last piece has no semicolon after it; the minimum turns the "not found" value into
        // the end of the script.
        const std::size_t end = std::min(script.find(';', at), script.size());
        std::string_view piece = text::trim(script.substr(at, end - at));
        if (!piece.empty()) out.emplace_back(piece);
        // Steps over the semicolon. After the last piece this lands one past the script's size,
        // which is what ends the loop.
        at = end + 1;
    }
    return out;
}

// The words are views into `step` and hold no text of their own, so the string behind it must
// outlive them and stay unchanged.
std::vector<std::string_view> words(std::string_view step) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < step.size()) {
        while (i < step.size() && space(step[i])) ++i;
        const std::size_t start = i;
        while (i < step.size() && !space(step[i])) ++i;
        // Trailing blanks leave `i` equal to `start`, and this test keeps them from adding an
        // empty word.
        if (i > start) out.push_back(step.substr(start, i - start));
    }
    return out;
}

// Accepts a number only if it fills the whole text: "+1.5" gives 1.5, while "1.5s" and an empty
// text give nothing.
std::optional<double> decimal(std::string_view t) {
    // std::from_chars does not take a leading plus, so it is removed first; whole and hex_byte do
    // the same.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // std::from_chars would also read "inf" and "nan", which this check on the first character
    // turns away. "-inf" gets past it and is caught by the isfinite test.
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '-' || t.front() == '.'))
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    // Every caller stores it as a float; a number beyond that range cannot be converted.
    if (std::abs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return v;
}

// Reads a decimal number from 0 to `max`, both included. A minus sign fails, because
// std::from_chars takes none for unsigned types, and a number too large for 64 bits fails through
// `ec` instead of wrapping.
std::optional<std::uint64_t> whole(std::string_view t, std::uint64_t max) {
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size() || v > max) return std::nullopt;
    return v;
}

// Base 16 here means bare digits in either case: "C1" and "c1" give 193. "0xC1" is refused because
// reading stops at the x, and "100" because it exceeds one byte.
std::optional<std::uint8_t> hex_byte(std::string_view t) {
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    unsigned v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    if (ec != std::errc{} || end != t.data() + t.size() || v > 0xFF) return std::nullopt;
    return std::uint8_t(v);
}

// Tries single letters and digits first, then function keys, then the table of names. Upper and
// lower case letters give the same key, so "A" does not imply Shift.
std::optional<KeyCode> key_code(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return offset(KeyCode::KeyA, c - 'a');
        if (c >= 'A' && c <= 'Z') return offset(KeyCode::KeyA, c - 'A');
        if (c >= '0' && c <= '9') return offset(KeyCode::Digit0, c - '0');
    }
    // The length test leaves a lone "F" to the letters above. "F12" reads 12 and lands 11 places
    // after F1; "F0" and "F14" fall outside the range and end with no key.
    if (name.size() >= 2 && name[0] == 'F')
        if (auto n = whole(name.substr(1), 13); n && *n >= 1) return offset(KeyCode::F1, int(*n) - 1);
    for (const Named& n : NAMED)
        if (n.name == name) return n.code;
    return std::nullopt;
}

// Builds the message for one press or release. Text is set only on a press, so a press and its
// release type the character once.
engine::input::KeyboardInput key_message(KeyCode code, bool pressed) {
    engine::input::KeyboardInput m;
    m.key_code = code;
    m.state = pressed ? engine::input::ButtonState::Pressed : engine::input::ButtonState::Released;
    for (const Logical& l : LOGICAL)
        if (l.code == code) {
            m.logical_key = engine::input::Key::of(l.key);
            // Space is the one key of the table that also types something; the others carry only
            // their name.
            if (pressed && code == KeyCode::Space) m.text = " ";
            return m;
        }
    // Shifts the code into the other enum by its distance from F1, so F5 becomes the named key
    // four after F1. Both enums must keep F1 to F12 in the same unbroken order.
    if (code >= KeyCode::F1 && code <= KeyCode::F12) {
        m.logical_key = engine::input::Key::of(NamedKey(int(NamedKey::F1) + int(code) - int(KeyCode::F1)));
        return m;
    }
    if (code == KeyCode::F13) return m;  // no key name of its own, and it types nothing
    // Others name their character: KeyA gives "a", Digit7 gives "7".
    std::string name(engine::input::key_name(code));
    if (name.starts_with("Key")) name.erase(0, 3);
    else if (name.starts_with("Digit")) name.erase(0, 5);
    // Letters come out in lower case whatever modifier is held, since the message is built from
    // this one key alone. The cast keeps std::tolower within the values it accepts.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    m.logical_key = engine::input::Key::character(name);
    if (pressed) m.text = name;
    return m;
}

}  // namespace dev
