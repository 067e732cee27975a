// hud::Frame::of (the frame's transforms, measured once) and hud::place (where one node goes
// under them).
#include "vocab/hud/layout.hpp"

#include <algorithm>

#include "engine/window/window.hpp"

namespace hud {

// [SECTION] Placement

Frame Frame::of(const engine::window::Window& window, const Display& display, bool typing) {
    Frame f;
    f.general = scale(window, display);
    f.bar = bar_scale(window, display);
    f.chat = chat_scale(window, display, typing);
    f.insets = safe::insets(display.safe, display.upright);
    // corner_scale reads both the general transform and the left control inset, so these two must
    // be filled before it.
    f.controls = safe::controls(display.safe, display.upright);
    // Computed without the phone test: it is only used on phones.
    f.corner = corner_scale(display, f.general, f.controls.left);
    Screen s = screen(window, display);
    f.stretch_x = s.width / VIRTUAL_WIDTH;
    f.stretch_y = s.game / VIRTUAL_HEIGHT;
    f.scale_factor = window.scale_factor();
    f.phone = hud::phone(window, display);
    f.desktop = hud::desktop(window, display);
    f.upright = display.upright;
    return f;
}

// Zoom is applied first, so the zoomed top edge, not the original one, decides whether the node
// counts as lying in the bar rows.
Place place(const Frame& frame, const Virt& virt, const Zoom* zoom, const Marks& marks) {
    Virt r = virt;
    float z = 1;
    if (zoom) {
        auto about = [&](float v, float c) { return c + (v - c) * zoom->factor; };
        float x0 = about(r.left, zoom->x), x1 = about(r.right, zoom->x);
        float y0 = about(r.top, zoom->y), y1 = about(r.bottom, zoom->y);
        // A negative factor swaps the edges: 10 to 20 about 0 with factor -1 gives -10 to -20, and
        // sorting restores left <= right so the width stays positive.
        r = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        z = zoom->factor;
    }

    float sx, sy, ox, oy;
    auto use = [&](const Transform& t) {
        sx = sy = t.scale;
        ox = t.x;
        oy = t.y;
    };
    bool corner = false;
    // The first match wins: the chat marker beats all the others here, and a corner pin beats the
    // row test. On desktop the bar marker also beats a corner pin.
    if (marks.chat_scaled) use(frame.chat);
    else if (marks.on_bar && frame.desktop) use(frame.bar);
    else if (marks.pin_corner) corner = true;
    else if (r.top < BAR_TOP || marks.pin_top || marks.general) use(frame.general);
    else if (marks.stretched || (frame.upright && !marks.hud_part)) use(frame.general);
    else use(frame.bar);

    if (corner) {
        const safe::Insets& edge = frame.phone ? frame.controls : frame.insets;
        sx = sy = frame.phone ? frame.corner : frame.general.scale;
        ox = edge.left;
        oy = edge.top;
    } else if (marks.pin_top) {
        oy = frame.insets.top;
    }
    // Runs last because it replaces whatever scale and offset was chosen above.
    if (marks.stretched) {
        sx = frame.stretch_x;
        sy = frame.stretch_y;
        ox = oy = 0;
    }
    // The width and height already contain the zoom; z is passed on only so that text and tiles
    // can be scaled by it.
    return {ox + sx * r.left, oy + sy * r.top, sx * (r.right - r.left), sy * (r.bottom - r.top), sx, sy, z};
}

// Inverts the general transform: with scale 2 and x 100, a place at left 300 and 40 wide spans 100
// to 120.
Virt in_general(const Frame& frame, const Place& p) {
    const Transform& g = frame.general;
    return {(p.left - g.x) / g.scale, (p.top - g.y) / g.scale, (p.left + p.width - g.x) / g.scale,
            (p.top + p.height - g.y) / g.scale};
}

}  // namespace hud
