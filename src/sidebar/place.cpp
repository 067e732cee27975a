// The strip dragged to a dock or clicked on a tab, the panels opened, followed and closed as
// the sidebar's state says, and a dropped panel snapped and remembered.
#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "sidebar/systems.hpp"
#include "vocab/cashshop/toggle.hpp"

namespace sidebar {

using namespace engine::ecs;

// Missing resources have fallbacks: a default Display, edge 0 with no left edge, and no party
// members. Without the corner resource, the value frame_of left in the Frame stands.
Frame Around::frame(const Window& window, const ui::Panes& panes) const {
    const hud::Display none{};
    const hud::Display& d = display ? **display : none;
    Frame f = frame_of(window, d, open ? (*open)->edge : 0, open ? (*open)->left_edge() : std::nullopt, panes,
                       party ? (*party)->count() : 0);
    if (corner) f.corner = (*corner)->y;
    return f;
}

namespace {

// The fallback is static because a reference is returned; a local Display would be gone before the
// caller read it.
const hud::Display& display_of(const Around& a) {
    static const hud::Display none{};
    return a.display ? **a.display : none;
}

bool in_pane(const ui::Panes& panes, Panel p, glm::vec2 at) {
    const auto r = panes.rect(pane_id(p));
    return r && r->contains(at);
}

}  // namespace

// A press takes the stage from Idle to Pressed, enough movement makes it Dragging, and release
// returns it to Idle. Release from Dragging docks the strip; release from Pressed counts as a
// click on a tab.
void strip_drag(DragIn in, PrimaryWindow window, Around around, Res<ui::Panes> panes, ResMut<Sidebar> sidebar,
                ResMut<Grab> grab) {
    using engine::input::MouseButton;
    const Frame f = around.frame(*window, *panes);
    if (f.compact) {
        if (!std::holds_alternative<Grab::Idle>(grab.read().stage)) grab->stage = Grab::Idle{};
        return;
    }
    const std::optional<glm::vec2> at = ui::pointer(*window, display_of(around));
    const Geometry g = layout(f, grab.read().shown(sidebar.read().dock));
    if (std::holds_alternative<Grab::Idle>(grab.read().stage)) {
        if (!in.mouse->just_pressed(MouseButton::Left) || !at || !g.strip.contains(*at)) return;
        if (in.asks && (*in.asks)->busy()) return;
        if (in.cover && menu::covering(**in.cover, *at)) return;
        if (in_pane(*panes, Panel::Xp, *at) || in_pane(*panes, Panel::Target, *at)) return;
        if (panes->is_open(cashshop::PANE)) return;  // the strip stands aside for the shop
        // The offset inside the strip keeps the grabbed point under the pointer. A strip at (100,
        // 50) pressed at (110, 60) gives (10, 10), so a pointer at (200, 160) asks dock_at about
        // (190, 150).
        grab->grab = *at - g.strip.min();
        grab->from = *at;
        grab->stage = Grab::Pressed{};
        return;
    }
    if (in.mouse->pressed(MouseButton::Left)) {
        // Without a pointer position the stage is kept, so a drag goes on once the position
        // returns.
        if (!at) return;
        // A shift of (2, 2), about 2.8 units, still counts as a click. Once dragging, coming back
        // near the start does not undo it.
        const bool moved = std::holds_alternative<Grab::Dragging>(grab.read().stage) ||
                           glm::length(*at - grab.read().from) >= 3.0f;
        if (moved) grab->stage = Grab::Dragging{dock_at(g.area, *at - grab.read().grab)};
        return;
    }
    // Copied because the next line overwrites the stage, and d must point at the old one.
    const auto stage = grab.read().stage;
    grab->stage = Grab::Idle{};
    if (const auto* d = std::get_if<Grab::Dragging>(&stage)) {
        sidebar->dock = d->preview;
        const Geometry now = layout(f, d->preview);
        engine::log::info("sidebar: strip dropped at {:.0f},{:.0f}{}: {}", now.strip.x0, now.strip.y0,
                          d->preview ? "" : ", home", debug(d->preview));
    } else if (const auto tab = tab_at(g, grab.read().from)) {
        // The tab is the one under the press point, so a small slide before release cannot pick
        // its neighbour.
        sidebar->panel = toggle(sidebar.read().panel, *tab);
        engine::log::info("sidebar: {} tab, {} open", title(*tab), debug(sidebar.read().panel));
    }
}

void sync(PrimaryWindow window, Around around, Res<Grab> grab, ResMut<ui::Panes> panes, ResMut<Sidebar> sidebar,
          Local<SyncMemo> memo) {
    const Frame f = around.frame(*window, panes.read());
    const Geometry g = layout(f, grab->shown(sidebar.read().dock));
    // The panel was wanted at the end of the last run and still is, yet its pane is gone, so it
    // was closed elsewhere. The state must follow before the loop, which would otherwise open the
    // pane again.
    if (memo->last && memo->last == sidebar.read().panel && !panes.read().is_open(pane_id(*memo->last))) {
        sidebar->panel = std::nullopt;
        engine::log::info("sidebar: {} closed", title(*memo->last));
    }
    for (Panel p : PANELS) {
        const std::size_t i = std::size_t(p);
        const std::string_view id = pane_id(p);
        const bool shown = sidebar.read().panel == p;
        const auto open = panes.read().rect(id);
        if (open && !shown) {
            panes->close(id);
        } else if (open && sidebar.read().pos[i]) {
            // A remembered position outranks home, so the pane is left where it is.
            memo->homes[i] = std::nullopt;
        } else if (open) {
            const glm::vec2 at = home(f, g, open->height());
            // The comparison is with the last home applied, not with the pane's rectangle, so a
            // pane being moved is not pulled back while its home stays the same.
            if (memo->homes[i] == at) continue;
            for (ui::Pane& pane : panes->entries)
                if (pane.id == id && pane.kind == ui::Kind::Floating) {
                    pane.rect = {at.x, at.y, at.x + open->width(), at.y + open->height()};
                    break;
                }
            memo->homes[i] = at;
        } else if (!shown) {
            memo->homes[i] = std::nullopt;
        } else {
            const float h = panel_height(p, f.compact);
            const glm::vec2 at = sidebar.read().pos[i] ? *sidebar.read().pos[i] : home(f, g, h);
            panes->open(id, at, {PANEL_W, h});
            engine::log::info("sidebar: {} opens at {:.0f},{:.0f}", title(p), at.x, at.y);
        }
    }
    memo->last = sidebar.read().panel;
}

void placed(MessageReader<ui::Placed> messages, PrimaryWindow window, Around around, ResMut<ui::Panes> panes,
            ResMut<Sidebar> sidebar) {
    for (const ui::Placed& m : messages.read()) {
        std::optional<Panel> panel;
        for (Panel p : PANELS)
            if (m.id == pane_id(p)) panel = p;
        if (!panel) continue;
        const auto r = panes.read().rect(m.id);
        if (!r) continue;
        const Frame f = around.frame(*window, panes.read());
        const float l = std::min(f.border, f.edge), rr = std::max(f.border, f.edge);
        const glm::vec2 at = snap(*r, l, rr);
        if (at != r->min())
            for (ui::Pane& pane : panes->entries)
                if (pane.id == m.id && pane.kind == ui::Kind::Floating) {
                    pane.rect = {at.x, at.y, at.x + r->width(), at.y + r->height()};
                    break;
                }
        // Stored even when snapping changed nothing: a position here is what stops sync from
        // moving the panel to its home.
        sidebar->pos[std::size_t(*panel)] = at;
        engine::log::info("sidebar: {} moved to {:.0f},{:.0f}", m.id, at.x, at.y);
    }
}

}  // namespace sidebar
