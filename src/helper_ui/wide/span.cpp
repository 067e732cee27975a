// The wide panel's rectangle each frame: the two places of windows::panel_geometry side by side,
// held on screen; the layout logged when it changes; the "helper" pane widened to the panel; and
// the panel closed once when the inventory or the character window comes to take its place.
#include "helper_ui/wide/span.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "layout/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"
#include "windows/edge.hpp"

namespace helper_ui::wide {

namespace log = engine::log;

ui::Rect panel(float edge, float left) {
    const windows::TwoPanel g = windows::panel_geometry(edge, left);
    const float x0 = g.panels[0].x0, width = g.panels[1].x1 - x0;
    // The narrowest panel is 292 wide: on a shorter edge it keeps its width from x 0.
    const float held = std::max(x0, 0.0f);
    return {held, 0, held + width, HEIGHT};
}

void span(SpanWindow window, Maybe<hud::Display> display, Maybe<menu::Menu> menu, Maybe<windows::Open> open,
          ecs::ResMut<ui::Panes> panes, ecs::ResMut<Ui> ui, ecs::Local<Seen> seen) {
    if (!open || (*open)->edge <= 0 || !window) return;
    const windows::Open& o = **open;
    const hud::Display d = display ? **display : hud::Display{};
    const bool wanted = layout::wanted(menu ? (*menu)->big_windows : std::nullopt, **window, d);

    std::optional<std::pair<ui::Rect, float>> next;
    if (wanted) {
        const hud::Transform s = hud::scale(**window, d);
        const float left = std::round((safe::insets(d.safe, d.upright).left - s.x) / std::max(s.scale, 0.01f));
        next = std::pair{panel(o.edge, left), o.inset};
    }
    const auto& now = ui.read().span;
    if (now.has_value() != next.has_value() || !seen->logged) {
        seen->logged = true;
        if (next)
            log::info("helper_ui: the wide phone panel, x {} to {}", text::shortest(next->first.x0), text::shortest(next->first.x1));
        else
            log::debug("helper_ui: the window (original layout)");
    }
    if (now != next) ui->span = next;

    if (panes.read().is_open(PANE)) {
        const float width = next ? next->first.width() : WIDTH;
        if (panes.bypass_change_detection().span(PANE, width)) panes.set_changed();
    }
    const bool shown = (o.inventory && !seen->inventory) || (o.character && !seen->character);
    if (wanted && shown && panes.read().is_open(PANE)) {
        panes->close(PANE);
        panes->close(SIDE);
        ui->page.reset();
        ui->slot.reset();
        log::info("helper_ui: the wide panel closes, the inventory or the character window takes its place");
    }
    seen->inventory = o.inventory;
    seen->character = o.character;
}

}  // namespace helper_ui::wide
