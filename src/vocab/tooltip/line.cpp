// Tooltip lines: the palette, measuring the window, placing a box and spawning its rows.
#include "vocab/tooltip/line.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"

namespace tooltip {

namespace eui = engine::ui;
using engine::render::Color;

// clang-format off
const std::array<Swatch, LINE_COLORS> PALETTE = {{
    {{255, 255, 255}, false, {}},            // White
    {{128, 179, 255}, false, {}},            // Blue
    {{255, 51, 26}, false, {}},              // Red
    {{255, 204, 26}, false, {}},             // Gold
    {{26, 255, 128}, false, {}},             // Green
    {{102, 102, 102}, false, {}},            // Grey
    {{255, 26, 255}, false, {}},             // Magenta
    {{255, 255, 255}, true, {160, 0, 0}},    // WhiteOnRed
    {{255, 255, 255}, true, {0, 0, 160}},    // WhiteOnBlue
    {{255, 255, 255}, true, {160, 102, 0}},  // WhiteOnBrown
    {{0, 255, 0}, true, {60, 60, 200}},      // GreenOnBlue
    {{204, 128, 204}, false, {}},            // Violet
    {{255, 140, 40}, false, {}},             // Orange
}};
// clang-format on

namespace {

// A colour value beyond the palette falls back to entry 0, White, so the array is never read past
// its end. The enum and PALETTE must keep the same order, because the value is the index.
const Swatch& swatch(LineColor c) {
    const auto i = static_cast<std::size_t>(c);
    return PALETTE[i < LINE_COLORS ? i : 0];
}

Color opaque(Rgb c) { return Color::linear8(c.r, c.g, c.b); }

}  // namespace

Color text_color(LineColor c) { return opaque(swatch(c).text); }

Color back_color(LineColor c) {
    // A swatch without a back gives full transparency, so every row can carry a background colour
    // and those rows simply show nothing behind the text.
    const Swatch& s = swatch(c);
    return s.has_back ? opaque(s.back) : Color::linear(0, 0, 0, 0);
}

// Adds up unscaled heights. The choice between blank and text height must match the one in
// spawn_lines, or the box that place positions will differ from the rows drawn in it.
float box_height(std::span<const Line> lines) {
    float h = 0;
    for (const Line& l : lines) h += l.text.empty() ? BLANK_HEIGHT : LINE_HEIGHT;
    return h;
}

// [SECTION] Placement

Screen Screen::of(const engine::window::Window& window, const hud::Display& display) {
    const hud::Transform t = hud::scale(window, display);
    const hud::Screen s = hud::screen(window, display);  // the height is limited when upright
    const safe::Insets in = safe::insets(display.safe, display.upright);
    Screen out;
    out.scale = t.scale;
    out.origin_x = t.x;
    out.origin_y = t.y;
    out.width = s.width;
    out.height = s.game;
    out.inset_left = in.left;
    out.inset_top = in.top;
    out.inset_right = in.right;
    out.inset_bottom = in.bottom;
    // Touch alone is not enough: the game height must also be under 460, unless the build is a
    // touch build, which counts as a phone at any height.
    out.phone = (display.touch && out.height < 460) || display.touch_build;
    return out;
}

namespace {

struct Area {
    float l, r, t, b;
};

// Takes the lower limit apart from the area, because place may use a limit higher up than a.b.
bool inside(float x, float y, float w, float h, const Area& a, float bottom) {
    return x >= a.l && x + w <= a.r && y >= a.t && y + h <= bottom;
}

}  // namespace

Placed place(Anchor anchor, const Screen& s, float top, float box_width, float box_height) {
    // Keeps one pixel free inside the insets on each side. Insets larger than the screen would
    // turn the edges round, hence the swaps below.
    Area a{s.inset_left + 1, s.width - s.inset_right - 1, s.inset_top + 1, s.height - s.inset_bottom - 1};
    if (a.l > a.r) std::swap(a.l, a.r);
    if (a.t > a.b) std::swap(a.t, a.b);
    // Shrinks the box when it is too tall or too wide for the room, and never enlarges it. With
    // 478 of room and a box of 600 at scale 1, k is about 0.8.
    const float k = std::min({(a.b - a.t) / (box_height * s.scale), (a.r - a.l) / (box_width * s.scale), 1.0f});
    const float scale = s.scale * k;
    const float w = box_width * scale, h = box_height * scale;
    // The lower limit is normally 420 units below the origin. A box that does not fit above it may
    // use the whole area: with top 1, a box of 450 exceeds the 419 available, so the limit moves
    // to a.b.
    float bottom = std::min(s.origin_y + 420 * s.scale, a.b);
    if (h > bottom - a.t) bottom = a.b;
    // The anchor is in unscaled units and its corners may come in either order, so they are sorted
    // while being turned into pixels.
    const float ax0 = s.origin_x + s.scale * std::min(anchor.x0, anchor.x1);
    const float ax1 = s.origin_x + s.scale * std::max(anchor.x0, anchor.x1);
    const float ay0 = s.origin_y + s.scale * std::min(anchor.y0, anchor.y1);
    const float ay1 = s.origin_y + s.scale * std::max(anchor.y0, anchor.y1);
    // std::clamp wants lo <= hi; a box taller or wider than the room gets the low edge.
    auto fit = [](float v, float lo, float hi) { return std::max(lo, std::min(v, std::max(hi, lo))); };
    const float cx = fit((ax0 + ax1) / 2 - w / 2, a.l, a.r - w);
    const float py = fit(s.origin_y + s.scale * top, a.t, bottom - h);
    // Off the phone the box is centred on the anchor across and starts at the given top, even if
    // it covers the anchor.
    if (!s.phone) return {cx, py, scale};
    const float my = fit((ay0 + ay1) / 2 - h / 2, a.t, bottom - h);
    // On a phone the box tries to stay clear of the anchor, with a gap of 4. The order is the
    // preference, and the first place that fits completely wins.
    const std::pair<float, float> tries[] = {
        {cx, ay0 - 4 - h},  // above
        {ax0 - 4 - w, my},  // left
        {ax1 + 4, my},      // right
        {cx, ay1 + 4},      // below
    };
    for (auto [x, y] : tries)
        if (inside(x, y, w, h, a, bottom)) return {x, y, scale};
    // No side has room, so the box takes the same place as off the phone and may overlap the
    // anchor.
    return {cx, py, scale};
}

// [SECTION] Spawning

void spawn_lines(engine::ecs::Commands commands, engine::ecs::Entity box, std::span<const Line> lines,
                 engine::asset::Handle<engine::asset::Font> bold_font, float scale) {
    // Queued ahead of the new rows, so that the old rows are cleared and the new ones are not. The
    // box is captured by value because the function runs later, when this call has ended.
    commands.queue([box](engine::ecs::World& w) {
        if (!w.alive(box)) return;
        const auto* kids = w.try_get<engine::ecs::Children>(box);
        if (!kids) return;
        // Walks a copy, because despawning a child can change the box's own list during the loop.
        const std::vector<engine::ecs::Entity> old = kids->list();
        for (engine::ecs::Entity e : old)
            if (w.alive(e)) w.despawn(e);
    });
    // An empty list still clears the box, since the removal is already queued.
    if (lines.empty()) return;
    // The joined text is built only when it will be logged; blank lines are left out, so no empty
    // parts appear between the separators.
    if (engine::log::enabled(engine::log::Level::info)) {
        std::string joined;
        for (const Line& l : lines) {
            if (l.text.empty()) continue;
            if (!joined.empty()) joined += " | ";
            joined += l.text;
        }
        if (!joined.empty()) engine::log::info("tooltip: {}", joined);
    }
    for (const Line& l : lines) {
        eui::Node row;
        row.height = eui::Val::px(scale * (l.text.empty() ? BLANK_HEIGHT : LINE_HEIGHT));
        row.justify_content = eui::JustifyContent::Center;
        row.align_items = eui::AlignItems::Center;
        auto r = commands.spawn(row, eui::BackgroundColor{back_color(l.color)});
        r.insert(engine::ecs::ChildOf{box});
        // A blank line keeps its row for the spacing and background but gets no text child.
        if (l.text.empty()) continue;
        // NoWrap keeps the text on one line, which the fixed row height relies on. Lines that are
        // not bold pass an empty font handle.
        r.with_child(eui::Node{}, eui::Text{l.text},
                     eui::TextFont{l.bold ? bold_font : engine::asset::Handle<engine::asset::Font>{}, scale * TEXT_SIZE, {}},
                     eui::TextColor{text_color(l.color)}, eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap});
    }
}

}  // namespace tooltip
