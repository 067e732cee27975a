// Where the strip stands for a dock, how a dropped strip docks, where a panel opens at home
// and how a dropped panel snaps: pure rules over the virtual screen and what the frame holds.
#include <cmath>

#include "engine/base/env.hpp"
#include "sidebar/sidebar.hpp"
#include "vocab/party/party.hpp"
#include "vocab/hud/screen.hpp"

namespace sidebar {

namespace {

// Turns window measurements into places for the strip and its panels, in virtual units with y
// running from 0 down to PLAY_BOTTOM. frame_of gathers the inputs once, layout makes a Geometry
// from them and a dock, and home and tab_at work from that Geometry. dock_at goes the other way,
// from a drop point to a dock, where an empty result means the home place. Nothing is kept between
// calls, so the same frame and dock give the same answer.
constexpr float HOME_TOP = 34;
constexpr float GAP = 6;  // between the strip at home and what stands above it

// The x left of which nothing of `obstacles` crosses the vertical band [top, bottom) from `s`.
float clear_left(float s, const std::vector<ui::Rect>& obstacles, float top, float bottom) {
    // Each pass jumps to the left side of what crosses the line, then looks again, since another
    // window may stand there. From 640, windows at 450 to 640 and 260 to 450 give 450, then 260.
    // The loop ends because s drops by more than half a unit each time.
    for (;;) {
        const float line = s - 0.5f;
        std::optional<float> next;
        for (const ui::Rect& o : obstacles)
            if (o.x1 >= line && o.x0 < line && o.y0 < bottom && o.y1 > top)
                next = next ? std::min(*next, o.x0) : o.x0;
        if (!next) return s;
        s = *next;
    }
}

// Below the party list wherever it stands (high up, or under the top-left HUD beside wide
// windows), 6 units under its last card.
Dock home_dock(const std::optional<ui::Rect>& party_list) {
    // A list ending at 120 puts the strip at 126; one ending at 20 still gives 34.
    const float y = party_list ? std::max(party_list->y1 + GAP, HOME_TOP) : HOME_TOP;
    return Dock{{0, y}, true, false, false};
}

}  // namespace

// The extra 22 units hold the row of tabs that draw_panel puts inside a compact panel.
float panel_height(Panel p, bool compact) { return (p == Panel::Xp ? 330.0f : 212.0f) + (compact ? 22.0f : 0.0f); }

bool compact(const Window& window, const hud::Display& display) {
    if (hud::phone(window, display) || hud::tablet(window, display)) return true;
    if (!env::present("VORN_PHONE")) return false;
    const hud::Screen s = hud::screen(window, display);
    return std::min(s.width, s.game) < 600;
}

Frame frame_of(const Window& window, const hud::Display& display, float edge, std::optional<float> left_edge,
               const ui::Panes& panes, std::size_t members) {
    Frame f;
    f.general = hud::scale(window, display);
    // The window's left edge in virtual units, 0 or less: an offset of 200 pixels at scale 2 gives
    // -100. The floor of 0.01 avoids a division by zero.
    f.border = std::min(std::round(-f.general.x / std::max(f.general.scale, 0.01f)), 0.0f);
    f.edge = edge > 0 ? edge : 640.0f;
    f.left_edge = left_edge;
    // The sidebar's own panels are left out, or opening one would push the strip away from it.
    for (const ui::Pane& p : panes.entries)
        if (p.id != pane_id(Panel::Xp) && p.id != pane_id(Panel::Target)) f.obstacles.push_back(p.rect);
    f.members = members;
    f.compact = compact(window, display);
    return f;
}

Geometry layout(const Frame& f, const std::optional<Dock>& dock) {
    Geometry g;
    // Ordering the two ends keeps l <= r, which the clamps below need.
    const float l = std::min(f.border, f.edge), r = std::max(f.border, f.edge);
    g.area = {l, 0, r, PLAY_BOTTOM};
    std::vector<ui::Rect> obstacles;
    if (f.left_edge) obstacles.push_back({std::min(*f.left_edge, r), 0, std::max(*f.left_edge, r), PLAY_BOTTOM});
    obstacles.insert(obstacles.end(), f.obstacles.begin(), f.obstacles.end());
    if (f.members > 0) {
        std::vector<std::array<float, 4>> in_way;
        for (const ui::Rect& o : obstacles) in_way.push_back({o.x0, o.y0, o.x1, o.y1});
        const party::ListSpot at = party::list_spot(r, in_way, f.members, hud::CornerBottom{f.corner});
        if (at.shown) g.party_list = ui::Rect{at.x0, at.y0, at.right(), at.bottom()};
    }
    // The party list has to be placed before this, because the home dock hangs under it.
    const Dock d = dock ? *dock : home_dock(g.party_list);
    const float w = d.across ? 66 : 24, h = d.across ? 24 : 66;
    float y = d.bottom ? PLAY_BOTTOM - d.off.y - h : d.off.y;
    y = std::clamp(y, 0.0f, std::max(PLAY_BOTTOM - h, 0.0f));
    // Takes the strip's top because only windows crossing its height push it, so y is settled
    // first. Only a right dock makes way for windows; a left dock counts straight from the area's
    // left side.
    const auto x_at = [&](float top) {
        const float x = d.right ? clear_left(r, obstacles, top, top + h) - d.off.x - w : l + d.off.x;
        return std::clamp(x, l, std::max(r - w, l));
    };
    float x = x_at(y);
    // Pushed left by wide windows, the strip at home would stand over the top-left column (the
    // pet frames, the ammunition line), which keeps to the window's left edge: it goes below
    // the column instead.
    if (!dock && x < f.border + hud::COLUMN_RIGHT && y < f.corner) {
        y = std::clamp(f.corner + GAP, 0.0f, std::max(PLAY_BOTTOM - h, 0.0f));
        x = x_at(y);
    }
    x = std::round(x);
    y = std::round(y);
    g.strip = {x, y, x + w, y + h};
    g.across = d.across;
    return g;
}

glm::vec2 home(const Frame& f, const Geometry& g, float h) {
    if (f.compact) {
        // Undoes the general transform, so the panel opens at window pixel 70, 54 whatever the
        // scale, though never above y 0.
        const hud::Transform& t = f.general;
        return {(70 - t.x) / t.scale, std::max((54 - t.y) / t.scale, 0.0f)};
    }
    const ui::Rect& s = g.strip;
    const ui::Rect& a = g.area;
    glm::vec2 at;
    if (!g.across) {
        // The panel opens toward the middle of the area: to the left of a column in the right
        // half, otherwise to its right.
        at.x = (s.x0 + s.x1) / 2 > (a.x0 + a.x1) / 2 ? s.x0 - PANEL_W - 2 : s.x1 + 2;
        at.y = s.y0;
    } else {
        at.x = s.x0;
        at.y = (s.y0 + s.y1) / 2 < (a.y0 + a.y1) / 2 ? s.y1 + 2 : s.y0 - h - 2;
    }
    // The inner max keeps a panel larger than the area at its top left corner.
    const glm::vec2 high{std::max(a.x1 - PANEL_W, a.x0), std::max(a.y1 - h, a.y0)};
    at.x = std::min(std::max(at.x, a.x0), high.x);
    at.y = std::min(std::max(at.y, a.y0), high.y);
    if (const auto& pl = g.party_list) {
        const float ox = std::min(at.x + PANEL_W, pl->x1) - std::max(at.x, pl->x0);
        const float oy = std::min(at.y + h, pl->y1) - std::max(at.y, pl->y0);
        if (ox > 0 && oy > 0) at.x = std::max(pl->x0 - 192, a.x0);
    }
    return at;
}

std::optional<Dock> dock_at(ui::Rect a, glm::vec2 p) {
    // The far distances allow for 24 units, a column's width or a row's height. The sides are
    // tested first, so a drop in a corner gives a column.
    const float dl = p.x - a.x0, dr = a.x1 - p.x - 24, dt = p.y - a.y0, db = a.y1 - p.y - 24;
    const bool near_x = std::min(dl, dr) <= SNAP;
    Dock d;
    float extent = 24;
    bool column = true;
    if (near_x) {
        d.right = dr <= SNAP;
    } else {
        const bool near_y = std::min(dt, db) <= SNAP;
        // 33 and 12 are half the width of a row and of a column, so the strip's middle decides the
        // side.
        d.right = p.x + (near_y ? 33.0f : 12.0f) > (a.x0 + a.x1) / 2;
        if (near_y) {
            column = false;
            d.across = true;
            d.bottom = db <= SNAP;
            d.off.y = 0;
            extent = 66;
        }
    }
    if (column) {
        d.across = false;
        // Measured again because a column is 66 high, not the 24 used for db.
        const float db66 = a.y1 - p.y - 66;
        const bool lower = p.y + 33 > (a.y0 + a.y1) / 2;
        if (dt <= SNAP || db66 <= SNAP) {
            d.bottom = db66 <= SNAP;
            d.off.y = 0;
        } else {
            d.bottom = lower;
            d.off.y = lower ? db66 : dt;
        }
    }
    d.off.x = near_x ? 0 : d.right ? a.x1 - p.x - extent : dl;
    d.off = {std::round(std::max(d.off.x, 0.0f)), std::round(std::max(d.off.y, 0.0f))};
    // A drop close to the usual home place stores no dock, so the strip goes on following the
    // party list.
    if (near_x && column && d.right && !d.bottom && std::abs(d.off.y - HOME_TOP) <= SNAP) return std::nullopt;
    return d;
}

glm::vec2 snap(ui::Rect pane, float l, float r) {
    const float w = pane.width(), h = pane.height();
    float x = pane.x0 - l <= SNAP ? l : r - pane.x1 <= SNAP ? r - w : pane.x0;
    float y = PLAY_BOTTOM - pane.y1 <= SNAP ? PLAY_BOTTOM - h : pane.y0;
    // Tested last, so the top wins when a tall pane is near both ends.
    if (pane.y0 <= SNAP) y = 0;
    return {x, y};
}

std::optional<Panel> tab_at(const Geometry& g, glm::vec2 p) {
    const float x0 = g.strip.x0, y0 = g.strip.y0;
    // Both ends count as inside. The zones below match the tab boxes in draw_strip, 24 by 20 and
    // 29 apart, so the two must change together.
    const auto in = [](float v, float a, float b) { return v >= a && v <= b; };
    if (g.across) {
        if (!in(p.y, y0 + 2, y0 + 22)) return std::nullopt;
        if (in(p.x, x0 + 4, x0 + 28)) return Panel::Xp;
        if (in(p.x, x0 + 33, x0 + 57)) return Panel::Target;
        return std::nullopt;
    }
    if (!in(p.x, x0 + 2, x0 + 22)) return std::nullopt;
    if (in(p.y, y0 + 4, y0 + 28)) return Panel::Xp;
    if (in(p.y, y0 + 33, y0 + 57)) return Panel::Target;
    return std::nullopt;
}

std::optional<Dock> Grab::shown(const std::optional<Dock>& dock) const {
    // While the strip is dragged its preview stands in for the stored dock.
    if (const auto* d = std::get_if<Dragging>(&stage)) return d->preview;
    return dock;
}

}  // namespace sidebar
