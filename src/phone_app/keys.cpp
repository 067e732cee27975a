// Where the phone keys stand: gaps scaled with the game height, the Esc key pushed left past
// every window in its way but never into the corner buttons, More under the corner buttons,
// Chat on the main bar's resting line.
#include "phone_app/keys.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"

namespace phone_app {

namespace {

constexpr float KEY = 44;
constexpr float GAP = 6;

// Obstacles in window pixels: the docked windows' band and every pane.
std::vector<ui::Rect> obstacles(const hud::Transform& s, std::optional<float> left_edge, const ui::Panes* panes) {
    std::vector<ui::Rect> out;
    auto mapped = [&](ui::Rect v) { return ui::Rect{s.x + v.x0 * s.scale, s.y + v.y0 * s.scale, s.x + v.x1 * s.scale, s.y + v.y1 * s.scale}; };
    if (left_edge) out.push_back(mapped({*left_edge, 0, 100000, hud::BAR_TOP}));
    if (panes)
        for (const ui::Pane& p : panes->entries) out.push_back(mapped(p.rect));
    return out;
}

// The Esc key's right edge, moved left until no obstacle overlaps its widened box.
float esc_right(float x, float y0, const std::vector<ui::Rect>& in_way) {
    for (;;) {
        float moved = x;
        for (const ui::Rect& o : in_way)
            if (o.y0 < y0 + KEY + GAP && o.y1 > y0 - GAP && o.x0 < x + GAP && o.x1 > x - KEY - GAP)
                moved = std::min(moved, o.x0 - GAP);
        if (moved >= x) return x;
        x = moved;
    }
}

}  // namespace

std::array<ui::Rect, 3> placed_keys(const engine::window::Window& window, const hud::Display& display,
                                    std::optional<float> left_edge, const ui::Panes* panes, float corner_bottom) {
    const hud::Transform s = hud::scale(window, display);
    const hud::Screen screen = hud::screen(window, display);
    const float ps = std::clamp(screen.game / 402.0f, 0.85f, 1.6f);
    const safe::Insets c = safe::controls(display.safe, display.upright);

    const float y0 = c.top + 12 * ps;
    float x = esc_right(screen.width - c.right - 14, y0, obstacles(s, left_edge, panes));
    float corner_k = s.scale, corner_w = 207;
    if (const std::optional<float> cs = hud::corner_phone(window, display)) {
        corner_k = *cs;
        corner_w = std::max(std::max(48 / *cs, 18.0f) + 171, 207.0f);
    }
    x = std::max(x, c.left + corner_k * corner_w + 50);
    const ui::Rect esc{x - KEY, y0, x, y0 + KEY};

    const float a = s.x + 220 * s.scale - c.left - 6;
    const float kc = std::clamp(std::min(a / 207, (a - 48) / 171), 1.0f, 1.6f);
    ui::Rect more{c.left + 14, c.top + kc * corner_bottom + 12, c.left + 58, c.top + kc * corner_bottom + 56};
    if (hud::tablet(window, display)) {
        const float down = (s.scale - kc) * corner_bottom;
        more.y0 += down, more.y1 += down;
    }
    if (more.y1 > screen.game / 3) {
        const float right = safe::insets(display.safe, display.upright).left;
        more.x0 += right, more.x1 += right;
    }

    const hud::Transform rest = hud::bar_rest(window, display);
    const float bar_top = rest.y + rest.scale * hud::BAR_TOP;
    const ui::Rect chat{c.left + 14, bar_top - 14 * ps - KEY, c.left + 58, bar_top - 14 * ps};
    return {esc, chat, more};
}

}  // namespace phone_app
