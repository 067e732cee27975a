// The verbs of VORN_INPUT's steps ("TIME VERB [ARGUMENT]"): what each takes and does. The
// scripted input carries them out (dev/input.cpp) and warns of a verb not listed here; the
// list in docs/switches.md is written from this table.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace dev {

struct Verb {
    std::string_view name;
    std::string_view argument;  // what follows the verb; empty: nothing
    std::string_view effect;
};

// Coordinates X,Y are on the 640x480 virtual screen, scaled to the window as the interface is
// (from y 429 down by the bottom bar's scale); the verbs starting with "p" take window pixels.
// clang-format off
inline constexpr Verb INPUT_VERBS[] = {
    {"move", "X,Y", "moves the pointer there (any verb followed by X,Y moves it first)"},
    {"over", "NAME", "moves the pointer over the living actor of that name in view, on a point of it no nearer figure covers"},
    {"click", "[X,Y]", "left button down, up in the next frame"},
    {"qclick", "[X,Y]", "left button down and up in the same frame (a touchpad tap, a fast mouse)"},
    {"rclick", "[X,Y]", "right button down, up in the next frame"},
    {"pclick", "X,Y", "left click at window pixels"},
    {"ldown", "[X,Y]", "left button down"},
    {"lup", "[X,Y]", "left button up"},
    {"rdown", "[X,Y]", "right button down"},
    {"rup", "[X,Y]", "right button up"},
    {"key", "NAME[+NAME...]", "presses the keys together and lets them go in the next frame (\"Ctrl+a\", \"Enter\", \"F3\")"},
    {"qkey", "NAME[+NAME...]", "presses the keys in order and lets them go in reverse order, all in the same frame (a chord a key tool types: \"Shift+z\")"},
    {"down", "NAME[+NAME...]", "holds the keys down"},
    {"up", "NAME[+NAME...]", "lets the keys go"},
    {"char", "C", "types one character"},
    {"wheel", "N", "turns the wheel N lines"},
    {"wheelpx", "N", "turns the wheel N pixels"},
    {"tap", "[X,Y]", "a finger down and up in the next frame"},
    {"touch", "[X,Y]", "a finger down"},
    {"drag", "[X,Y]", "the finger moves"},
    {"lift", "[X,Y]", "the finger up"},
    {"ptap", "X,Y", "tap at window pixels"},
    {"ptouch", "X,Y", "touch at window pixels"},
    {"pdrag", "X,Y", "drag at window pixels"},
    {"touch2", "X,Y", "a second finger down (the pointer stays)"},
    {"drag2", "X,Y", "the second finger moves"},
    {"lift2", "[X,Y]", "the second finger up"},
    {"ptouch2", "X,Y", "a second finger down at window pixels"},
    {"pdrag2", "X,Y", "the second finger moves, at window pixels"},
    {"tapmenu", "COMMAND", "taps the open touch menu's row of that command (0 Trade, 1 Buy, 2 Party, 3 Whisper, 4 Guild, 8 Friend, 9 Follow, 10 Duel)"},
    {"focus", "", "the window gains the focus"},
    {"blur", "", "the window loses the focus"},
    {"turn", "", "turns the window upright or back (VORN_TURN_BY)"},
    {"minimize", "", "minimizes the window (0x0 pixels)"},
    {"restore", "[WxH]", "brings the window back at that size (1280x720)"},
};
// clang-format on

inline bool known_verb(std::string_view name) {
    return std::ranges::any_of(INPUT_VERBS, [&](const Verb& v) { return v.name == name; });
}

}  // namespace dev
