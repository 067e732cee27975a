// helper_ui::wide::span: while the two-panel window layout is wanted, the helper window is one
// panel across both places of that layout; the system works out its rectangle every frame,
// stores it in helper_ui::Ui::span, widens the "helper" pane to it and lets the panel give way
// to the inventory or the character window. Reads windows::Open's edge and inset.
#pragma once

#include <optional>

#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "helper_ui/ui.hpp"
#include "ui/panes.hpp"
#include "ui/rect.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/windows/windows.hpp"

namespace helper_ui::wide {

// The panel across both places of the two-panel layout against the edge `edge`, with the left
// safe-area inset `left` in virtual x: top 0, bottom 429. Below an edge of 292 it would start
// left of the screen; it is then held at x 0 with its width.
ui::Rect panel(float edge, float left);

// What span keeps between frames.
struct Seen {
    bool inventory = false;  // the inventory was shown last frame
    bool character = false;  // the character window was shown last frame
    bool logged = false;     // the layout was logged once
};

namespace ecs = engine::ecs;
using SpanWindow = std::optional<ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>>;
template <class T>
using Maybe = std::optional<ecs::Res<T>>;

// Update, in the window's chain after keys: nothing while the edge of windows::Open is 0 or less.
void span(SpanWindow window, Maybe<hud::Display> display, Maybe<menu::Menu> menu, Maybe<windows::Open> open,
          ecs::ResMut<ui::Panes> panes, ecs::ResMut<Ui> ui, ecs::Local<Seen> seen);

}  // namespace helper_ui::wide
