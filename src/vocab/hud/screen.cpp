// The screen classes and the transforms of the virtual screen. Each public function measures
// the window and decides its class once, then works on that snapshot.
#include "vocab/hud/screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/window/window.hpp"

namespace hud {

using engine::window::Window;

namespace {

enum class Class { Desktop, Tablet, Phone };

// One measurement of the window and its class.
struct Snap {
    const Display& d;
    Screen s;
    Class cls = Class::Desktop;
    bool touch_layout() const { return cls != Class::Desktop; }
};

bool is_phone(const Display& d, const Screen& s) { return d.touch && s.game < 460; }

bool is_tablet(const Display& d, const Screen& s) {
    return d.touch_build && d.chosen != pad_layout::Pad::Desktop && d.world && !is_phone(d, s) &&
           std::min(s.width, s.game) >= 600;
}

Snap snap(const Window& window, const Display& d) {
    Snap n{d, screen(window, d)};
    if (is_phone(d, n.s)) n.cls = Class::Phone;
    else if (is_tablet(d, n.s)) n.cls = Class::Tablet;
    return n;
}

// x that centres 640 virtual pixels at scale s in the width `avail` starting at `left`.
float centred(float left, float avail, float s) { return left + (avail - VIRTUAL_WIDTH * s) * 0.5f; }

float smoothstep(float t) { return t * t * (3 - 2 * t); }

Transform scale_desktop(const Snap& n) {
    safe::Insets in = safe::insets(n.d.safe, n.d.upright);
    float avail_w = n.s.width - in.left - in.right;
    float avail_h = n.s.game - in.top - in.bottom;
    float s = std::min(avail_h / VIRTUAL_HEIGHT, avail_w / VIRTUAL_WIDTH);
    return {s, centred(in.left, avail_w, s), in.top};
}

Transform bottom_of(const Snap& n) {
    Transform t = scale_desktop(n);
    t.y = n.s.game - safe::insets(n.d.safe, n.d.upright).bottom - VIRTUAL_HEIGHT * t.scale;
    return t;
}

Transform bar_up_of(const Snap& n) {
    if (!n.touch_layout()) return bottom_of(n);
    safe::Insets c = safe::controls(n.d.safe, n.d.upright);
    float avail = n.s.width - c.left - c.right;
    float cap = n.cls == Class::Phone ? 1.5f : n.s.game * 1.4f / VIRTUAL_HEIGHT;
    float s = std::min(avail / VIRTUAL_WIDTH, cap);
    return {s, centred(c.left, avail, s), n.s.game - c.bottom - VIRTUAL_HEIGHT * s};
}

// The raised bar eased towards its lowered place by the slide: for the resting line its top
// row ends on the bottom control inset, for the drawn bar (`drawn`) 2 pixels below the window.
Transform slid(const Snap& n, bool drawn) {
    Transform r = bar_up_of(n);
    if (!n.touch_layout()) return r;
    float target = drawn ? n.s.game + 2 - BAR_TOP * r.scale : n.s.game - safe::controls(n.d.safe, n.d.upright).bottom - BAR_TOP * r.scale;
    r.y = r.y + (target - r.y) * smoothstep(n.d.bar_slid);
    return r;
}

Transform scale_of(const Snap& n) {
    if (!n.touch_layout()) return scale_desktop(n);
    Transform rest = slid(n, false);
    float line = rest.y + BAR_TOP * rest.scale;  // the window row of the bar's virtual row 429
    safe::Insets in = safe::insets(n.d.safe, n.d.upright);
    float avail = n.s.width - in.left - in.right;
    float s = std::min((line - in.top) / BAR_TOP, avail / VIRTUAL_WIDTH);
    return {s, centred(in.left, avail, s), line - BAR_TOP * s};
}

}  // namespace

// [SECTION] Screen classes

Screen screen(const Window& window, const Display& display) {
    float w = window.width(), h = window.height();
    float g = h;
    if (display.upright) {
        float k = display.upright_tablet ? 0.75f : 0.5625f;
        g = std::min(std::round(w * k), h);
    }
    return {w, g, h};
}

bool phone(const Window& window, const Display& display) { return is_phone(display, screen(window, display)); }
bool tablet(const Window& window, const Display& display) { return snap(window, display).cls == Class::Tablet; }
bool desktop(const Window& window, const Display& display) { return snap(window, display).cls == Class::Desktop; }

// [SECTION] Transforms

Transform scale(const Window& window, const Display& display) { return scale_of(snap(window, display)); }

Transform bottom(const Window& window, const Display& display) {
    Snap n = snap(window, display);
    return n.touch_layout() ? scale_of(n) : bottom_of(n);
}

Transform bar_up(const Window& window, const Display& display) { return bar_up_of(snap(window, display)); }
Transform bar_rest(const Window& window, const Display& display) { return slid(snap(window, display), false); }
Transform bar_scale(const Window& window, const Display& display) { return slid(snap(window, display), true); }

Transform chat_scale(const Window& window, const Display& display, bool typing) {
    Snap n = snap(window, display);
    if (n.cls == Class::Phone) {
        Transform r = slid(n, false);
        float kb = display.safe.keyboard;
        float base = kb > 0 ? n.s.game - kb : 0.47f * n.s.game;
        float x = std::max(r.x, safe::insets(n.d.safe, n.d.upright).left);
        float y = typing ? base - BAR_TOP * r.scale : (display.touch_build ? r.y - 40 : r.y);
        return {r.scale, x, y};
    }
    Transform t = n.cls == Class::Tablet ? scale_of(n) : bottom_of(n);
    // The line rides on top of an on-screen keyboard; with none up (a mouse and keyboard, as
    // here) it keeps its place above the bar, which row 429 on the window's foot would cover.
    if (typing && display.touch_build && display.safe.keyboard > 0)
        t.y = n.s.game - display.safe.keyboard - BAR_TOP * t.scale;
    return t;
}

std::optional<glm::vec2> chat_cursor(const Window& window, const Display& display, bool typing) {
    std::optional<glm::vec2> p = window.physical_cursor_position();
    if (!p) return std::nullopt;
    if (!(p->x >= 0 && p->y >= 0 && p->x < float(window.physical_width()) && p->y < float(window.physical_height())))
        return std::nullopt;
    float f = window.scale_factor();
    Transform c = chat_scale(window, display, typing);
    return glm::vec2((p->x / f - c.x) / c.scale, (p->y / f - c.y) / c.scale);
}

std::optional<float> corner_phone(const Window& window, const Display& display) {
    Snap n = snap(window, display);
    if (n.cls != Class::Phone) return std::nullopt;
    return corner_scale(display, scale_of(n), safe::controls(display.safe, display.upright).left);
}

float corner_scale(const Display& display, const Transform& s, float left_control) {
    float a = s.x + 220 * s.scale - left_control - 6;  // room from the control edge to virtual column 220
    float k = std::clamp(std::min(a / 207, (a - 48) / 171), 1.0f, 1.6f);
    if (display.upright && !display.upright_tablet) k *= 1.5f;
    return k;
}

}  // namespace hud
