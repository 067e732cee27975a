// The pointer-over-window test: only what takes the pointer counts, so the world gets every
// click that lands on plain drawn nodes.
#include "windows/pointer.hpp"

#include "vocab/hud/screen.hpp"
#include "vocab/windows/grids.hpp"

namespace windows {

using namespace engine::ecs;

// Every position test needs a point to work with, while the held, asking and node_taken flags
// count even when the pointer has none.
bool over_window(const PointerScene& s) {
    if (s.chat) {
        // The box grows upward from its fixed bottom edge at 383: six rows give 383 - (90 + 10) =
        // 283, so y from 283 up to but not including 383 counts.
        const float top = 383.0f - (15.0f * static_cast<float>(s.chat_rows) + 10.0f);
        if (s.chat->x >= 4 && s.chat->x < 285 && s.chat->y >= top && s.chat->y < 383) return true;
    }
    if (s.virt && (s.virt->y >= hud::BAR_TOP || s.docked || s.pane_covers || s.menu_covers)) return true;
    return s.held || s.asking || s.node_taken;
}

std::optional<glm::vec2> cursor_virt(const engine::window::Window& window, const hud::Display& display) {
    return ui::pointer(window, display);
}

std::optional<glm::vec2> cursor_grid(const engine::window::Window& window, const hud::Display& display,
                                     const ui::Panes& panes) {
    const auto p = cursor_virt(window, display);
    if (p && panes.floating_covers(*p)) return std::nullopt;
    return p;
}

// Only x is compared, so a column or panel claims the full height of the screen at its place.
bool over_docked(const Open& open, glm::vec2 p) {
    const Docks d = docks(open);
    // Two-panel mode decides alone: a point outside both shown panels returns false without the
    // single columns being tried.
    if (d.two) {
        for (std::size_t i = 0; i < 2; ++i) {
            const Rect& r = d.two->panels[i];
            if (!d.two->panes[i].is(Pane::Kind::None) && p.x >= r.x0 && p.x < r.x1) return true;
        }
        return false;
    }
    for (auto x : {d.inv, d.shop, d.stats, d.side, d.expanded})
        if (x && p.x >= *x && p.x < *x + COLUMN) return true;
    return false;
}

// Dragging off a window with the button down keeps the answer true. A fresh press drops that
// memory, so a click on the world right after counts as the world's.
bool stays_over(bool was, bool over, bool left_held, bool left_new) { return over || (was && left_held && !left_new); }

void pointer(PointerInputs in, Query<const engine::ui::Interaction> nodes, ResMut<PointerOverUi> over,
             std::optional<Res<menu::Cover>> menu) {
    const hud::Display display = in.display ? **in.display : hud::Display{};
    PointerScene s;
    if (in.log) s.chat_rows = (*in.log)->rows;
    if (in.window) {
        const engine::window::Window& w = **in.window;
        const bool typing = in.typing && (*in.typing)->chat;
        if (typing && !(in.log && (*in.log)->log_hidden)) s.chat = hud::chat_cursor(w, display, true);
        s.virt = cursor_virt(w, display);
        s.pane_covers = s.virt && in.panes && (*in.panes)->covers(*s.virt);
        s.menu_covers = s.virt && menu && menu::covering(**menu, *s.virt);
        s.docked = s.virt && over_docked(*in.open, *s.virt);
    }
    s.held = in.open->held.has_value();
    s.asking = in.asks && !(*in.asks)->queue.empty();
    // Hovering is enough here; one node in any state but None settles it.
    for (const engine::ui::Interaction& i : nodes)
        if (i != engine::ui::Interaction::None) {
            s.node_taken = true;
            break;
        }
    const bool left_held = in.mouse && (*in.mouse)->pressed(engine::input::MouseButton::Left);
    const bool left_new = in.mouse && (*in.mouse)->just_pressed(engine::input::MouseButton::Left);
    // The resource's value from the previous run is the `was` of stays_over, so it must be read
    // before it is replaced.
    over.set_if_neq(PointerOverUi{stays_over(over.read().over, over_window(s), left_held, left_new)});
}

}  // namespace windows
