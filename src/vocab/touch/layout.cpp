// The pad table: radii, centres and the two hit tests of the Attack and slot pads.
#include "vocab/touch/layout.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/window/window.hpp"

namespace touch {

namespace {

// Indexed by Pad::Kind: the radius and whether the upright phone layout enlarges it.
struct RadiusRow {
    // Pad::radius finds a row by its position and does not read this field, so the rows must stay
    // in enum order.
    Pad::Kind kind;
    float radius;
    float upright;
};
// clang-format off
constexpr RadiusRow RADII[] = {
    {Pad::Kind::Attack, 44, 44},
    {Pad::Kind::Skill,  27, 27},
    {Pad::Kind::Slot,   25, 25},
    {Pad::Kind::Target, 19, 19},
    {Pad::Kind::Pick,   22, 27.5f},
    {Pad::Kind::Ping,   18, 22.5f},
    {Pad::Kind::Names,  18, 22.5f},
    {Pad::Kind::Potion, 22, 27.5f},
};
// clang-format on
static_assert(std::size(RADII) == std::size_t(Pad::Kind::Potion) + 1, "one radius per pad kind, in kind order");

// Slot centres (x left of the right line, y above the base line), scaled.
constexpr glm::vec2 SLOTS[] = {{157.9f, 124.5f}, {116.4f, 157.9f}, {63.5f, 163.7f}};

// Not clear when either distance is not a number.
bool clear(float distance, float needed) { return distance >= needed; }

}  // namespace

// The result is in layout units; callers multiply it by layout_scale to get pixels.
float Pad::radius(Kind kind, bool upright_phone) {
    const RadiusRow& r = RADII[std::size_t(kind)];
    return upright_phone ? r.upright : r.radius;
}

// A 400 x 900 upright phone gives 225, an upright tablet of that size 300. The window height caps
// the result.
float game_height(float width, float height, const hud::Display& display) {
    if (!display.upright) return height;
    return std::min(std::round(width * (display.upright_tablet ? 0.75f : 0.5625f)), height);
}

// Height 402 gives scale 1. The 225 of an upright phone 400 wide would give 0.56 and is raised to
// 0.85.
float layout_scale(float game_height) { return std::clamp(game_height / 402.0f, 0.85f, 1.6f); }

// Here height must be the game height, not the window's. Most pads hang from two lines: xr, in
// from the right inset, and yb, which follows the bar's transform. Offsets times s grow with the
// layout, while plain numbers such as 36 and 44 stay fixed in pixels.
glm::vec2 spot(Pad pad, const safe::Insets& insets, const hud::Transform& bar, float width, float height,
               const hud::Display& display) {
    const float s = layout_scale(height);
    const bool u = upright_phone(display);
    const float rs = Pad::radius(Pad::Kind::Ping, u) * s;
    const float rp = Pad::radius(Pad::Kind::Potion, u) * s;
    const float xr = width - insets.right - 14 * s;
    const float yb = bar.y + 429 * bar.scale - 14 * s;
    // How far Ping and Names make room at the top: 0 on an upright phone, 1 by default. On a small
    // touch screen it follows the bar's slide, eased at both ends: 0.25 gives 0.156 and 0.5 gives
    // 0.5.
    float v = 1;
    if (u) {
        v = 0;
    } else if (small_screen(height) && display.touch) {
        const float b = display.bar_slid;
        v = b * b * (3 - 2 * b);
    }
    const auto slot = [&](std::uint32_t i) {
        // An index above 2 uses the last centre instead of reading past the array.
        const glm::vec2 o = SLOTS[std::min<std::uint32_t>(i, 2)];
        return glm::vec2{xr - o.x * s, yb - o.y * s};
    };
    const float target_y = yb - 126 * s;
    const auto column = [&](float j) {
        return glm::vec2{width - insets.right - 36, insets.top + 12 * s + rs + (10 * s + 44) * v + j * (2 * rs + 10 * s)};
    };
    switch (pad.kind) {
        case Pad::Kind::Attack: return {xr - 80 * s, yb - 70 * s};
        case Pad::Kind::Skill: return {xr - 166 * s, yb - 70 * s};
        case Pad::Kind::Slot: return slot(pad.index);
        case Pad::Kind::Target: return {width - insets.right - 36, target_y};
        case Pad::Kind::Pick: return u ? glm::vec2{xr - 140 * s, yb - 14 * s} : glm::vec2{xr - 141 * s, yb - 21 * s};
        case Pad::Kind::Potion: {
            // Potions run from the left inset to the right, 8 units apart, with their lower edges
            // on the base line.
            const float d = u ? 0 : 8 * s + 44;
            return {insets.left + 14 * s + d + rp + float(pad.index) * (2 * rp + 8 * s), yb - rp};
        }
        case Pad::Kind::Ping:
        case Pad::Kind::Names: {
            const float j = pad.kind == Pad::Kind::Ping ? 0.0f : 1.0f;
            // The test uses the Names position for both pads, so Ping and Names always switch
            // between column and row together. If the column would come too near the third slot or
            // the Target pad, they sit side by side, Names to the left of Ping.
            const glm::vec2 names = column(1);
            const bool column_clear = clear(glm::distance(names, slot(2)), 25 * s + rs + 2) &&
                                      clear(std::abs(names.y - target_y), rp + rs + 2);
            if (column_clear) return column(j);
            return {width - insets.right - 36 - (rs + 32) * v - j * (2 * rs + 10), insets.top + 12 * s + rs + (22 - rs) * v};
        }
    }
    return {0, 0};
}

// Turns the window height into the game height first, as spot expects.
glm::vec2 spot_in(Pad pad, const engine::window::Window& window, const hud::Display& display) {
    const float w = window.width();
    const float h = game_height(w, window.height(), display);
    return spot(pad, safe::controls(display.safe, display.upright), hud::bar_rest(window, display), w, h, display);
}

// Accepts points up to 4 pixels outside the drawn radius. The 44 repeats the Attack radius in
// RADII, so the two must change together.
bool main_under(const engine::window::Window& window, const hud::Display& display, glm::vec2 point) {
    if (!display.touch) return false;
    const float s = layout_scale(game_height(window.width(), window.height(), display));
    return glm::distance(point, spot_in({Pad::Kind::Attack}, window, display)) <= 44 * s + 4;
}

// The 25 repeats the Slot radius in RADII. At scale 1 neighbouring centres are about 53 apart
// while each hit circle reaches 29, so the circles overlap and the order of the loop decides.
std::optional<std::uint32_t> slot_under(const engine::window::Window& window, const hud::Display& display,
                                        glm::vec2 point) {
    if (!display.touch) return std::nullopt;
    const float s = layout_scale(game_height(window.width(), window.height(), display));
    for (std::uint32_t i = 0; i < 3; ++i)
        if (glm::distance(point, spot_in({Pad::Kind::Slot, i}, window, display)) <= 25 * s + 4) return i;
    return std::nullopt;
}

}  // namespace touch
