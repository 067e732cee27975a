// The three on-screen keys of phone mode (Esc top right, Chat just above the main bar, More
// top left under the corner buttons) as rectangles in logical window pixels, which windows
// use to keep clear of them. The keys themselves are not drawn yet (the phone plug-in is a
// stand-in); their places are what other layouts need.
#pragma once

#include <array>
#include <optional>

#include "engine/window/fwd.hpp"
#include "ui/rect.hpp"
#include "vocab/hud/display.hpp"

namespace ui {
struct Panes;
}

namespace phone_app {

enum Key : std::size_t { ESC = 0, CHAT = 1, MORE = 2 };

// Height of the corner buttons the More key hangs under, virtual units (their start value).
inline constexpr float CORNER_BOTTOM = 25;

// The key rectangles in key order. `left_edge` is the left x (virtual) of the docked game
// windows, if any are docked; they and the open panes push the Esc key left.
std::array<ui::Rect, 3> placed_keys(const engine::window::Window& window, const hud::Display& display,
                                    std::optional<float> left_edge, const ui::Panes* panes);

}  // namespace phone_app
