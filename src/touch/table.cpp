// The pad table and the ping's walk down a camera ray.
#include "touch/table.hpp"

#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/window/window.hpp"
#include "vocab/hud/screen.hpp"
#include "touch/placed.hpp"
#include "vorn/terrain.hpp"

namespace touch {

namespace {

// One rim point every 15 degrees.
constexpr int RIM_POINTS = 24;
constexpr float RIM_SLACK = 4;  // px outside the drawn rim that still hit a pad
constexpr float RAY_STEP = 20;
constexpr int RAY_STEPS = 1000;

bool potion_hidden(const hud::Display& d) {
    // Smoothstep of the slide, which crosses one half exactly at b = 0.5. At b = 0.4 it gives 0.16
    // * 2.2 = 0.352, so the pad is hidden.
    const float b = d.bar_slid;
    return b * b * (3 - 2 * b) < 0.5f;
}

bool covered(const engine::window::Window& window, const hud::Display& display, const Covers& c, glm::vec2 at,
             float r) {
    // The caller must have checked open and panes, which are dereferenced here; cover is handed on
    // as a pointer. The centre is tested before the rim, so a window smaller than the pad and
    // lying on its middle is noticed too.
    if (under_window(window, display, *c.open, *c.panes, c.cover, at)) return true;
    for (int i = 0; i < RIM_POINTS; ++i) {
        const float a = float(i) * 2 * std::numbers::pi_v<float> / RIM_POINTS;
        if (under_window(window, display, *c.open, *c.panes, c.cover, at + r * glm::vec2{std::cos(a), std::sin(a)}))
            return true;
    }
    return false;
}

}  // namespace

PadTable pad_table(const engine::window::Window& window, const hud::Display& display, const Covers& covers,
                   bool playing) {
    const float s = layout_scale(game_height(window.width(), window.height(), display));
    const bool u = upright_phone(display);
    const bool windows = playing && covers.open && covers.panes;
    PadTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        PadSpot& p = table[i];
        p.pad = PADS[i];
        p.at = placed(window, display, p.pad, covers.open);
        p.radius = s * Pad::radius(p.pad.kind, u);
        // The potion pad's own rule comes first and holds outside play as well. A hidden pad keeps
        // its centre and radius in the table.
        if (p.pad.kind == Pad::Kind::Potion && potion_hidden(display)) p.hidden = true;
        else if (windows) p.hidden = covered(window, display, covers, p.at, p.radius);
    }
    return table;
}

std::optional<Pad> pad_under(const PadTable& table, glm::vec2 p) {
    // The radius is already scaled by pad_table, while the slack is plain pixels. Where two rims
    // overlap, the earlier entry wins.
    for (const PadSpot& s : table)
        if (!s.hidden && glm::distance(p, s.at) <= s.radius + RIM_SLACK) return s.pad;
    return std::nullopt;
}

bool on_window(const engine::window::Window& window, const hud::Display& display, const Covers& covers,
               bool playing, glm::vec2 p) {
    return playing && covers.open && covers.panes &&
           under_window(window, display, *covers.open, *covers.panes, covers.cover, p);
}

bool on_button(std::span<const UiNode> nodes, glm::vec2 p) {
    const UiNode* top = nullptr;
    for (const UiNode& n : nodes) {
        // Skipping pass-through nodes here lets a button under a plain label still be found. An
        // interactive node at stack 5 beneath a blocking one at stack 9 gives false.
        if (!n.visible || !(n.interactive || n.blocks)) continue;
        const bool inside = p.x >= n.position.x && p.y >= n.position.y && p.x <= n.position.x + n.size.x &&
                            p.y <= n.position.y + n.size.y;
        if (inside && (!top || n.stack_index > top->stack_index)) top = &n;
    }
    return top && top->interactive;
}

std::optional<glm::vec2> snap_to(std::span<const UiNode> nodes, glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    constexpr float ZONE_W = 36, ZONE_H = 38;
    std::optional<glm::vec2> best;
    float best_d = 0;
    for (const UiNode& n : nodes) {
        // A node is left out only when it is large enough both ways; one 20 wide and 50 high still
        // gets a zone of 36 by 50.
        if (!n.visible || !n.interactive || (n.size.x >= ZONE_W && n.size.y >= ZONE_H)) continue;
        const glm::vec2 c = n.position + n.size * 0.5f;
        if (c.x < lo.x || c.y < lo.y || c.x > hi.x || c.y > hi.y) continue;
        const glm::vec2 half = glm::max(n.size, glm::vec2{ZONE_W, ZONE_H}) * 0.5f;
        if (std::abs(p.x - c.x) > half.x || std::abs(p.y - c.y) > half.y) continue;
        // Squared distance is enough for comparing. On a tie the earlier node stays.
        const float d = glm::dot(p - c, p - c);
        if (!best || d < best_d) best = c, best_d = d;
    }
    return best;
}

std::array<std::optional<glm::vec2>, 2> item_pads(const engine::window::Window& window, const hud::Display& display,
                                                  bool left, bool right, float left_edge) {
    const hud::Transform m = hud::scale(window, display);
    const float w = window.width();
    const float h = game_height(w, window.height(), display);
    const float game_right = m.x + 640 * m.scale;
    // With at least 64 px free right of the 640-wide game area, the pads sit in the middle of that
    // strip, where their 60 px fit. Otherwise their centre is 34 px left of the docked windows, a
    // gap of 4 px beyond the radius.
    const float x = w - game_right >= 64 ? (game_right + w) / 2 : m.x + m.scale * left_edge - 34;
    const float y = h * 0.2f + 26;
    std::array<std::optional<glm::vec2>, 2> out;
    if (left) out[0] = glm::vec2{x, y};
    // The right-click pad keeps its lower place even when there is no left-click pad; 62 px
    // between centres leaves 2 px between the rims.
    if (right) out[1] = glm::vec2{x, y + 62};
    return out;
}

// The walk returns the first sample at or below the ground without refining it, so the hit may lie
// up to one step beyond the surface. A ray that starts below the ground gives the tile at its
// origin.
std::optional<glm::ivec2> ground_tile(const engine::render::Ray& ray, const vorn::Terrain& terrain) {
    for (int i = 0; i < RAY_STEPS; ++i) {
        const glm::vec3 w = ray.origin + float(i) * RAY_STEP * ray.direction;
        const float mx = w.x, my = -w.z;  // the map point under the world point
        // A value that is not finite must stop here, before the height lookup and the conversion
        // to int, which is undefined for it.
        if (!std::isfinite(mx) || !std::isfinite(my)) return std::nullopt;
        if (w.y <= terrain.height_at(mx, my))
            return glm::ivec2{int(std::floor(mx / 100)), int(std::floor(my / 100))};
    }
    return std::nullopt;
}

}  // namespace touch
