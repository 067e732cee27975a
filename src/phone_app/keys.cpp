// Where the phone keys stand, and the keyboard's reasons.
#include "phone_app/keys.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/windows/windows.hpp"

namespace phone_app {

namespace {

constexpr float GAP = 6;                // obstacles keep this far from the Esc key
constexpr float CORNER_BUTTONS = 25;    // the corner buttons' height at start

KeyRect on_window(const hud::Transform& t, float x0, float y0, float x1, float y1) {
    return {t.x + x0 * t.scale, t.y + y0 * t.scale, t.x + x1 * t.scale, t.y + y1 * t.scale};
}

// The column of docked game windows (from its left edge to far right, over the game area)
// and every open pane, on the window.
std::vector<KeyRect> obstacles(const hud::Transform& t, const windows::Open* open, const ui::Panes* panes) {
    std::vector<KeyRect> out;
    if (open)
        if (const auto edge = open->left_edge()) out.push_back(on_window(t, *edge, 0, 100000, hud::BAR_TOP));
    if (panes)
        for (const ui::Pane& p : panes->entries) out.push_back(on_window(t, p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1));
    return out;
}

// The Esc key's right edge X, slid left of every obstacle that comes within 6 px of it.
float slid_left(float x, float y0, const std::vector<KeyRect>& in_way) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const KeyRect& o : in_way) {
            const bool overlaps =
                o.y0 < y0 + KEY + GAP && o.y1 > y0 - GAP && o.x0 < x + GAP && o.x1 > x - KEY - GAP;
            if (overlaps && o.x0 - GAP < x) {
                x = o.x0 - GAP;
                moved = true;
            }
        }
    }
    return x;
}

}  // namespace

std::array<KeyRect, 3> placed_keys(const engine::window::Window& window, const hud::Display& display,
                                   const windows::Open* open, const ui::Panes* panes) {
    const hud::Screen sc = hud::screen(window, display);
    const hud::Transform t = hud::scale(window, display);
    const float ps = std::clamp(sc.game / 402.0f, 0.85f, 1.6f);
    const safe::Insets c = safe::controls(display.safe, display.upright);
    // Esc, top right.
    const float y0 = c.top + 12 * ps;
    float x = slid_left(sc.width - c.right - 14, y0, obstacles(t, open, panes));
    float corner_w = 207, k = t.scale;
    if (auto cs = hud::corner_phone(window, display)) {
        corner_w = std::max(std::max(48 / *cs, 18.0f) + 171, 207.0f);
        k = *cs;
    }
    x = std::max(x, c.left + k * corner_w + 50);
    const KeyRect esc{x - KEY, y0, x, y0 + KEY};
    // More, under the corner buttons.
    const float a = t.x + 220 * t.scale - c.left - 6;
    const float kc = std::clamp(std::min(a / 207, (a - 48) / 171), 1.0f, 1.6f);
    KeyRect more{c.left + 14, c.top + kc * CORNER_BUTTONS + 12, c.left + 58, c.top + kc * CORNER_BUTTONS + 56};
    if (hud::tablet(window, display)) {
        const float down = (t.scale - kc) * CORNER_BUTTONS;
        more.y0 += down;
        more.y1 += down;
    }
    if (more.y1 > sc.game / 3) {
        const float right = safe::insets(display.safe, display.upright).left;
        more.x0 += right;
        more.x1 += right;
    }
    // Chat, just above the main bar at rest.
    const hud::Transform bar = hud::bar_rest(window, display);
    const float top = bar.y + bar.scale * hud::BAR_TOP;
    const KeyRect chat{c.left + 14, top - 14 * ps - KEY, c.left + 58, top - 14 * ps};
    return {esc, chat, more};
}

void raise_because(Asks& asks, std::string_view reason) { asks.raise = reason; }
void lower_because(Asks& asks, std::string_view reason) { asks.lower = reason; }

}  // namespace phone_app
