// The sample's pictures of the hunting helper's window: the see-through button face, the radio
// cells, the minus button, the number and text input boxes, the range digits, the shop's
// button face and the corner buttons' settings, start and stop faces, each in its stored size.
#include <fmt/format.h>

#include <array>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

void put(Sink& out, std::string_view name, const tf::Pic& p) {
    const bool jpeg = name.ends_with(".OZJ") || name.ends_with(".ozj");
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

void dot(tf::Pic& p, std::uint32_t x, std::uint32_t y, Rgb c) {
    if (x >= p.w || y >= p.h) return;
    std::uint8_t* px = p.at(x, y);
    px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
}

// 3 x 5 digits, one row a value, bit 2 the leftmost column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> DIGITS = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// A digit drawn three pixels a dot, gold on the dark plate.
tf::Pic rank(std::uint32_t d) {
    tf::Pic p = panel(15, 19, {40, 36, 30});
    for (std::uint32_t row = 0; row < 5; ++row)
        for (std::uint32_t col = 0; col < 3; ++col)
            if (DIGITS[d][row] & (4 >> col))
                for (std::uint32_t dy = 0; dy < 3; ++dy)
                    for (std::uint32_t dx = 0; dx < 3; ++dx) dot(p, 3 + col * 3 + dx, 2 + row * 3 + dy, {240, 210, 120});
    return p;
}

// Two 15 x 15 cells: a filled ring above (chosen), an empty ring below.
tf::Pic radio_cells() {
    tf::Pic p = filled(15, 30, {0, 0, 0}, 0);
    for (std::uint32_t cell = 0; cell < 2; ++cell)
        for (std::uint32_t y = 0; y < 15; ++y)
            for (std::uint32_t x = 0; x < 15; ++x) {
                const int dx = int(x) - 7, dy = int(y) - 7, r2 = dx * dx + dy * dy;
                if (r2 <= 49 && r2 >= 30) dot(p, x, cell * 15 + y, {200, 200, 200});
                else if (cell == 0 && r2 <= 12) dot(p, x, y, {250, 210, 90});
                else if (r2 < 30) dot(p, x, cell * 15 + y, {25, 25, 30});
            }
    return p;
}

// A button face with a white bar across: the minus of the range steppers.
tf::Pic minus() {
    tf::Pic p = buttons(16, 15, 2, {95, 80, 60});
    for (std::uint32_t f = 0; f < 2; ++f)
        for (std::uint32_t x = 4; x < 12; ++x) dot(p, x, f * 15 + 7, {250, 250, 250});
    return p;
}

// A light input box the dark number text stands on.
tf::Pic input(std::uint32_t w, std::uint32_t h) {
    tf::Pic p = filled(w, h, {215, 210, 195});
    for (std::uint32_t x = 0; x < w; ++x) dot(p, x, 0, {90, 80, 60}), dot(p, x, h - 1, {90, 80, 60});
    for (std::uint32_t y = 0; y < h; ++y) dot(p, 0, y, {90, 80, 60}), dot(p, w - 1, y, {90, 80, 60});
    return p;
}

// Three 54 x 39 faces (normal, hovered, pressed) with a mark in the middle: a cog's square,
// a play triangle or a stop square.
tf::Pic corner(char mark) {
    tf::Pic p = buttons(54, 39, 3, mark == 'S' ? Rgb{60, 70, 110} : Rgb{50, 100, 60});
    for (std::uint32_t f = 0; f < 3; ++f)
        for (std::uint32_t y = 10; y < 29; ++y)
            for (std::uint32_t x = 18; x < 37; ++x) {
                const bool on = mark == '>' ? (x - 18) * 2 <= std::min(y - 10, 28 - y) * 2 + 1 && x < 36
                                : mark == 'x' ? true
                                              : (x < 22 || x > 32 || y < 14 || y > 24);
                if (on) dot(p, x, f * 39 + y, {240, 235, 220});
            }
    return p;
}

}  // namespace

void helper_pictures(Sink& out) {
    put(out, "newui_Bt_clearness_illusion.OZJ", buttons(38, 24, 2, {85, 75, 60}));
    put(out, "MacroUI/MacroUI_OptionButton.OZT", radio_cells());
    put(out, "MacroUI/MacroUI_RangeMinus.OZT", minus());
    put(out, "MacroUI/MacroUI_InputNumber.OZT", input(22, 15));
    put(out, "MacroUI/MacroUI_InputString.OZT", input(59, 15));
    for (std::uint32_t d = 0; d < 10; ++d) put(out, fmt::format("icon_Rank_{}.OZT", d), rank(d));
    put(out, "MacroUI/MacroUI_Setup.OZT", corner('S'));
    put(out, "MacroUI/MacroUI_Start.OZT", corner('>'));
    put(out, "MacroUI/MacroUI_Stop.OZT", corner('x'));
}

}  // namespace sample::internal
