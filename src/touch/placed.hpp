// Where a pad stands once the docked windows are open, and whether a point lies under a game
// window: the pad table, the pad drawing and the dispatcher's window tests share them.
#pragma once

#include <glm/vec2.hpp>

#include "engine/window/fwd.hpp"
#include "vocab/touch/layout.hpp"
#include "vocab/hud/display.hpp"

namespace menu {
struct Cover;
}
namespace ui {
struct Panes;
}
namespace windows {
struct Open;
}

namespace touch {

// The pad's centre in logical pixels: its spot, except the Pick pad while docked windows are
// open, which steps left of their column, or above the Chat key when the potion row is in
// the way. `open` may be null (no game windows).
glm::vec2 placed(const engine::window::Window& window, const hud::Display& display, Pad pad,
                 const windows::Open* open);

// Whether a point (logical pixels) lies under a game window: above the main bar and at or
// right of the docked column's left edge or inside an open pane, or under the game menu's
// overlays (`cover` may be null).
bool under_window(const engine::window::Window& window, const hud::Display& display, const windows::Open& open,
                  const ui::Panes& panes, const menu::Cover* cover, glm::vec2 point);

}  // namespace touch
