// Phone mode's keys and keyboard asks as other modules use them: where the three on-screen
// keys stand (Esc top right, Chat just above the main bar, More top left under the corner
// buttons), in logical window pixels, so windows keep clear of them and ignore taps on them;
// and the reasons a module gives for wanting the on-screen keyboard up or down (Asks, written
// through raise_because and lower_because and taken by the keyboard state once a frame).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/window/fwd.hpp"
#include "ui/rect.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/phone_app/asks.hpp"

namespace ui {
struct Panes;
}

namespace phone_app {

enum Key : std::size_t { ESC = 0, CHAT = 1, MORE = 2 };

// Height of the corner buttons the More key hangs under, virtual units (their start value).
inline constexpr float CORNER_BOTTOM = 25;

// The key rectangles in key order. `left_edge` is the left x (virtual) of the docked game
// windows, if any are docked; they and the open panes push the Esc key left. `corner_bottom`
// is where the corner column ends now (hud::CornerBottom): More hangs under it.
std::array<ui::Rect, 3> placed_keys(const engine::window::Window& window, const hud::Display& display,
                                    std::optional<float> left_edge, const ui::Panes* panes,
                                    float corner_bottom = CORNER_BOTTOM);

}  // namespace phone_app
