// ui::legacy: the plainer skin's routines and its line tables.
#include "ui/legacy.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "vocab/hud/layout.hpp"

namespace ui::legacy {

using engine::ecs::Entity;
using engine::render::Color;

namespace {

// A line of the frame: palette entry and rectangle, relative to the frame's (x, y, w, h).
struct FrameLine {
    std::uint8_t colour;
    float x, y;    // offset from the left (or right, rx) and top (or bottom, by) edge
    float w, h;    // size; dw / dh are added to the frame's width and height
    bool rx, by;   // x counts from the right edge, y from the bottom edge
    bool dw, dh;   // w adds to the frame's width, h to its height
};

// clang-format off
// Depth + 4, in this order.
constexpr std::array<FrameLine, 13> LINES_UNDER = {{
    {8,  5, 5, 1, 1, false, false, false, false},     // (x + 5, y + 5, 1, 1)
    {9,  5, 6, 1, 13, false, false, false, false},    // (x + 5, y + 6, 1, 13)
    {10, 5, 19, 1, 1, false, false, false, false},    // (x + 5, y + 19, 1, 1)
    {11, 6, 5, 1, 1, true, false, false, false},      // (x + w - 6, y + 5, 1, 1)
    {12, 6, 6, 1, 13, true, false, false, false},     // (x + w - 6, y + 6, 1, 13)
    {13, 6, 19, 1, 1, true, false, false, false},     // (x + w - 6, y + 19, 1, 1)
    {2,  5, 20, -10, 1, false, false, true, false},   // (x + 5, y + 20, w - 10, 1)
    {0,  0, 0, 0, 1, false, false, true, false},      // (x, y, w, 1)
    {1,  0, 1, 0, 3, false, false, true, false},      // (x, y + 1, w, 3)
    {2,  0, 4, 0, 1, false, false, true, false},      // (x, y + 4, w, 1)
    {2,  0, 5, 0, 1, false, true, true, false},       // (x, y + h - 5, w, 1)
    {1,  0, 4, 0, 3, false, true, true, false},       // (x, y + h - 4, w, 3)
    {0,  0, 1, 0, 1, false, true, true, false},       // (x, y + h - 1, w, 1)
}};
// Depth + 5, in this order.
constexpr std::array<FrameLine, 9> LINES_OVER = {{
    {0, 0, 0, 1, 0, false, false, false, true},       // (x, y, 1, h)
    {1, 1, 5, 3, -10, false, false, false, true},     // (x + 1, y + 5, 3, h - 10)
    {2, 4, 1, 1, -2, false, false, false, true},      // (x + 4, y + 1, 1, h - 2)
    {2, 5, 1, 1, -2, true, false, false, true},       // (x + w - 5, y + 1, 1, h - 2)
    {1, 4, 5, 3, -10, true, false, false, true},      // (x + w - 4, y + 5, 3, h - 10)
    {0, 1, 0, 1, 0, true, false, false, true},        // (x + w - 1, y, 1, h)
    {4, 2, 2, 1, 1, false, false, false, false},      // (x + 2, y + 2, 1, 1)
    {4, 3, 2, 1, 1, true, false, false, false},       // (x + w - 3, y + 2, 1, 1)
    {4, 2, 3, 1, 1, false, true, false, false},       // (x + 2, y + h - 3, 1, 1)
}};
// clang-format on
static_assert(LINES_UNDER.size() == 13 && LINES_OVER.size() == 9, "the frame's two line tables");

Box line_box(const FrameLine& l, Box f) {
    return {l.rx ? f.x + f.w - l.x : f.x + l.x, l.by ? f.y + f.h - l.y : f.y + l.y, l.dw ? f.w + l.w : l.w,
            l.dh ? f.h + l.h : l.h};
}

bool always_resizable(std::string_view id) {
    return id == "chat_win" || id == "bugreport" || id == "sidebar xp" || id == "sidebar target";
}

}  // namespace

// clang-format off
const std::array<Color, PALETTE_SIZE> PALETTE = {
    Color::linear8(146, 134, 121),  // 0
    Color::linear8(37, 37, 37),     // 1
    Color::linear8(106, 97, 88),    // 2
    Color::linear8(0, 0, 0, 179),   // 3
    Color::linear8(173, 167, 150),  // 4
    Color::linear8(53, 49, 48),     // 5
    Color::linear8(26, 22, 21),     // 6
    Color::linear8(0, 0, 0),        // 7
    Color::linear8(153, 156, 166),  // 8
    Color::linear8(136, 138, 147),  // 9
    Color::linear8(83, 85, 93),     // 10
    Color::linear8(102, 104, 112),  // 11
    Color::linear8(0, 0, 8),        // 12
    Color::linear8(0, 0, 0),        // 13
    Color::linear8(185, 185, 185),  // 14
};
// clang-format on

Entity label(Paint& p, std::string_view text, Line at, Color colour, Align align, std::int32_t depth) {
    Entity e = p.text(text, at, colour, align, depth);
    p.entity(e).insert(hud::FontScale{TEXT_SCALE});
    return e;
}

Entity button(Paint& p, std::string_view text, Box r, std::int32_t depth) {
    p.crop("win_button.OZT", r, {0, 0, 49, 16}, depth + 2);
    return label(p, text, {r.x, r.y + (r.h - 12) / 2 + 1, r.w}, LABEL, CENTRE, depth + 3);
}

void check(Paint& p, glm::vec2 at, bool on, std::int32_t depth) {
    const float x = at.x, y = at.y;
    for (Box b : {Box{x, y, 9, 1}, Box{x, y + 8, 9, 1}, Box{x, y, 1, 9}, Box{x + 8, y, 1, 9}})
        p.quad(b, PALETTE[0], depth + 2);
    if (on) p.img("win_check.OZT", {x + 2, y + 2, 5, 5}, depth + 2);
}

void list_box(Paint& p, Box r, std::span<const float> columns, std::int32_t depth) {
    const float x = r.x, y = r.y, w = r.w, h = r.h;
    p.quad({x, y + h - 21, w, 21}, PALETTE[7], depth + 1);
    p.quad({x, y, w, 16}, PALETTE[5], depth + 1);
    p.quad({x, y + 16, w, 1}, PALETTE[2], depth + 2);
    p.quad({x, y + h - 22, w, 1}, PALETTE[2], depth + 2);
    for (float c : columns) {
        p.quad({x + c, y + 17, 1, h - 39}, PALETTE[2], depth + 2);
        p.quad({x + c, y + 3, 1, 10}, PALETTE[14], depth + 2);
    }
}

std::pair<Box, Box> scrollbar(Paint& p, Track at, std::uint64_t visible, std::uint64_t total, std::uint64_t first,
                              std::int32_t depth) {
    const float x = at.x, y = at.y, h = at.h;
    constexpr std::string_view PICTURE = "win_scrollbar.OZJ";
    const Box up{x, y - 1, 13, 13}, down{x, y + h - 12, 13, 13};
    p.crop(PICTURE, up, {0, 3, 13, 16}, depth + 2);
    p.crop(PICTURE, down, {0, 16, 13, 29}, depth + 2);
    const float track = h - 24;
    p.quad({x, y + 12, 1, track}, PALETTE[2], depth + 2);
    p.quad({x + 12, y + 12, 1, track}, PALETTE[2], depth + 2);
    float t = track, s = y + 12;
    if (total > visible) {
        const std::uint64_t range = total - visible;
        t = std::max(float(double(track) * double(visible) / double(total)), 6.0f);
        s = y + 12 + float(double(track - t) * double(std::min(range, first)) / double(range));
    }
    p.crop(PICTURE, {x + 1, s, 11, t}, {0, 1, 11, 2}, depth + 3);
    p.crop(PICTURE, {x + 1, s, 11, 1}, {0, 0, 11, 1}, depth + 4);
    p.crop(PICTURE, {x + 1, s + t - 1, 11, 1}, {0, 2, 11, 3}, depth + 4);
    return {up, down};
}

std::string_view fit_title(std::string_view title, float width) {
    if (width <= 50) return {};
    const auto n = std::size_t(std::floor((width - 50) / 4.2f / 1.1f));
    return text::trim_end(text::cut_chars(title, n));
}

void frame_see(Paint& p, Box r, std::string_view title, std::int32_t depth, bool resizable, float opacity) {
    const float x = r.x, y = r.y, w = r.w, h = r.h;
    p.quad({x, y + 5, w, h - 10}, Color::linear(0, 0, 0, opacity * 179 / 255), depth);
    p.crop("win_titlebar.OZJ", {x + 6, y + 5, w - 12, 15}, {0, 0, 4, 15}, depth + 2);
    for (const FrameLine& l : LINES_UNDER) p.quad(line_box(l, r), PALETTE[l.colour], depth + 4);
    for (const FrameLine& l : LINES_OVER) p.quad(line_box(l, r), PALETTE[l.colour], depth + 5);
    if (resizable || always_resizable(p.id)) {
        p.crop("win_resize.OZT", {x + w - 10, y + h - 10, 9, 9}, {0, 0, 9, 9}, depth + 6);
        p.quad({x + w - 11, y + h - 3, 9, 1}, PALETTE[4], depth + 7);
        p.quad({x + w - 3, y + h - 11, 1, 8}, PALETTE[4], depth + 7);
    } else {
        p.quad({x + w - 3, y + h - 3, 1, 1}, PALETTE[4], depth + 5);
    }
    if (std::string_view shown = fit_title(title, w); !shown.empty()) {
        Entity t = p.bold(shown, {x + 9, y + 7, w - 40}, LABEL, LEFT, depth + 4);
        p.entity(t).insert(hud::FontScale{TEXT_SCALE});
    }
    p.crop("win_size.OZJ", {x + w - 27, y + 8, 9, 9}, {0, 0, 9, 9}, depth + 4);
    p.crop("win_size.OZJ", {x + w - 16, y + 8, 9, 9}, {0, 9, 9, 18}, depth + 4);
}

}  // namespace ui::legacy
