// menu::scroll_warps: the mouse wheel over the open Move list moves its first shown row;
// menu::move_pane keeps the open list an entry of the window registry.
#include <algorithm>
#include <cmath>

#include "engine/base/num.hpp"
#include "engine/log/log.hpp"
#include "menu/systems.hpp"
#include "vocab/hud/screen.hpp"

namespace menu {

using namespace engine::ecs;

// The wheel must not be 0, which would count as one line down; scroll_warps returns before that.
// From row 3 of 40 with small rows, a wheel of -2.5 makes 3 lines and gives row 6.
std::size_t scroll_step(std::size_t first, std::size_t count, bool big_rows, float wheel) {
    const std::size_t rows = big_rows ? 11 : 26;
    // A list that fits on one page gets 0, which also keeps the unsigned subtraction from
    // wrapping. 30 big rows give 19.
    const std::size_t last = count > rows ? count - rows : 0;
    const std::int64_t lines = std::max<std::int64_t>(1, num::saturate<std::int32_t>(std::ceil(std::abs(wheel))));
    const std::int64_t step = lines * (wheel > 0 ? 1 : -1);
    // Signed arithmetic lets a step above the first row go below zero before it is clamped.
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t(first) - step, 0, std::int64_t(last));
    return std::size_t(next);
}

void scroll_warps(MessageReader<engine::input::MouseWheel> wheels, PrimaryWindow window, Res<hud::Display> display,
                  ResMut<Menu> menu, ResMut<Moves> moves, Res<Cover> cover) {
    float wheel = 0;
    // Turns are summed, so opposite ones in the same run cancel out.
    for (const engine::input::MouseWheel& w : wheels.read()) wheel += w.y;
    const Menu& m = menu.bypass_change_detection();
    const std::optional<glm::vec2> cursor = window->cursor_position();
    if (!m.move_open || wheel == 0 || !cursor) return;
    // The bar has a scale of its own, so the pointer is converted with that first and again with
    // the general scale if it lies above the bar. A point that only the general scale puts at
    // BAR_TOP or lower is ignored.
    glm::vec2 p = hud::bar_scale(*window, *display).to_virtual(*cursor);
    if (p.y < hud::BAR_TOP) {
        p = hud::scale(*window, *display).to_virtual(*cursor);
        if (p.y >= hud::BAR_TOP) return;
    }
    const Zoom& zoom = cover->zooms[MOVE_LIST];
    // The bounds below are those of the unzoomed list, so the zoom is undone first.
    if (zoom.active && m.big_rows) p = zoom.undo(p);
    // These bounds repeat move_rect and must change together with it.
    if (p.x < 1 || p.x > 231 || p.y < 1 || p.y > (m.big_rows ? 342.6f : 428.0f)) return;
    const std::size_t next = scroll_step(m.warp_scroll, moves.bypass_change_detection().list().size(), m.big_rows, wheel);
    // Written only on a real move, so turning the wheel at either end leaves the menu untouched.
    if (next != m.warp_scroll) menu->warp_scroll = next;
}

ui::Rect move_rect(bool big_rows) { return {1, 1, 231, big_rows ? 342.6f : 428.0f}; }

// `registered` remembers that the list was entered, which tells a newly opened list from one whose
// entry has vanished. It is cleared on each way of closing, or the next opening would be taken for
// a closed window.
void move_pane(ResMut<Menu> menu, ResMut<ui::Panes> panes, Local<bool> registered) {
    const bool open = menu.read().move_open, listed = panes.read().is_open(MOVE_PANE);
    if (open && !listed) {
        if (*registered) {  // closed as a window (by the registry's own rules): the list goes too
            engine::log::info("menu: the Move list's window closed, the list with it");
            menu->move_open = false;
            *registered = false;
            return;
        }
        const ui::Rect r = move_rect(menu.read().big_rows);
        panes->open(MOVE_PANE, r.min(), r.max() - r.min());
        *registered = true;
    } else if (!open && listed) {
        panes->close(MOVE_PANE);
        *registered = false;
    } else if (!open) {
        *registered = false;
    }
}

}  // namespace menu
