// The parts of the screen the interface keeps clear: the display's safe-area insets, the
// split column at the right edge and the on-screen keyboard, as safe::Areas (a field of
// hud::Display), and the insets the layout derives from them. Lengths are logical pixels.
#pragma once

#include <chrono>
#include <optional>

namespace safe {

// Four lengths, one per side.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

// The keyboard as the platform last reported it.
struct Keyboard {
    bool live = false;  // the keyboard is up
    float height = 0;   // logical pixels
    friend constexpr bool operator==(const Keyboard&, const Keyboard&) = default;
};

// A keyboard on its way up or down.
struct Move {
    std::chrono::steady_clock::time_point start;
    float from = 0, to = 0;  // heights, logical pixels
    float duration = 0;      // seconds
};

// What the display and the platform report; main thread only. safe::SafePlugin seeds the
// insets and the keyboard height from VORN_SAFE and VORN_KEYBOARD.
struct Areas {
    Insets insets;             // the display's raw safe-area insets; zero by default
    float split = 0;           // width of the split column at the right edge; 0: none
    float keyboard = 0;        // height of the on-screen keyboard; 0: none
    Keyboard live;             // settled keyboard state from the platform
    std::optional<Move> move;  // keyboard movement under way, if any
};

// The insets the interface keeps clear: both sides take the larger side inset, the split
// column is added on the right. All zero while the upright layout is on (`upright`).
Insets insets(const Areas& areas, bool upright);
// The insets of the touch controls and of the main bar on touch layouts: the top inset and,
// while a split column is open, the right side; all zero while the upright layout is on.
Insets controls(const Areas& areas, bool upright);

}  // namespace safe
