// Whether the pointer is over a game window (windows::PointerOverUi): the chat box while
// typing, the main bar, the docked windows, open panes and game-menu overlays, an item on the
// pointer, a message box, and UI nodes that take the pointer. Plain nodes (empty notice rows,
// the system strip) never count. Also the pointer on the virtual screen as the windows' hit tests take it.
#pragma once

#include <glm/vec2.hpp>

#include <cstddef>
#include <optional>

#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/windows/windows.hpp"

namespace windows {

// What the pointer test looks at in one frame.
struct PointerScene {
    std::optional<glm::vec2> chat;  // the pointer in the chat view's units; none unless the chat line types and the box shows
    std::size_t chat_rows = 6;      // lines the chat box shows
    std::optional<glm::vec2> virt;  // the pointer on the virtual screen; none outside the window or in the unclaimed strip
    bool pane_covers = false;       // an open pane covers `virt`
    bool docked = false;            // `virt` is over a docked column or a shown panel
    bool held = false;              // an item is on the pointer
    bool asking = false;            // a message box is queued or shown
    bool node_taken = false;        // a UI node is hovered or pressed
    bool menu_covers = false;       // an open overlay of the game menu covers `virt`
};

// The pointer on the virtual screen: through the main bar's transform in the bar rows, else the
// screen's; none outside the window or in the strip neither claims.
std::optional<glm::vec2> cursor_virt(const engine::window::Window& window, const hud::Display& display);
// The same for item grids: also none where a floating pane covers the point.
std::optional<glm::vec2> cursor_grid(const engine::window::Window& window, const hud::Display& display,
                                     const ui::Panes& panes);
// The point lies over a docked column ([x, x + 190)) or a panel whose pane is not None ([x0, x1)).
bool over_docked(const Open& open, glm::vec2 p);

// The tests of one frame, first match wins.
bool over_window(const PointerScene& s);
// A press that began over a window keeps counting as over one until the button is let go.
bool stays_over(bool was, bool over, bool left_held, bool left_new);

struct PointerInputs {
    using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    using Mouse = engine::input::ButtonInput<engine::input::MouseButton>;
    std::optional<Win> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<chat::ChatLog>> log;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<ui::Asks>> asks;
    std::optional<engine::ecs::Res<Mouse>> mouse;
    engine::ecs::Res<Open> open;
    static PointerInputs from_params(std::optional<Win> window, std::optional<engine::ecs::Res<hud::Display>> display,
                                     std::optional<engine::ecs::Res<hud::Typing>> typing,
                                     std::optional<engine::ecs::Res<chat::ChatLog>> log,
                                     std::optional<engine::ecs::Res<ui::Panes>> panes,
                                     std::optional<engine::ecs::Res<ui::Asks>> asks,
                                     std::optional<engine::ecs::Res<Mouse>> mouse, engine::ecs::Res<Open> open) {
        return {window, display, typing, log, panes, asks, mouse, open};
    }
};

// PreUpdate, after the UI's focus: writes PointerOverUi.
void pointer(PointerInputs in, engine::ecs::Query<const engine::ui::Interaction> nodes,
             engine::ecs::ResMut<PointerOverUi> over, std::optional<engine::ecs::Res<menu::Cover>> menu);

}  // namespace windows
