// The wide layout's geometry and widgets: the panel's two columns (helper_ui::wide::Columns)
// and the larger tick boxes, option buttons, buttons, skill slots, level bars and steppers the
// wide panel is drawn with (font scale 1.2). Built on the classic widgets of helper_ui/window.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "helper_ui/ui.hpp"
#include "ui/paint.hpp"
#include "ui/rect.hpp"

namespace helper_ui::wide {

inline constexpr float SCALE = 1.2f;  // the wide widgets' font scale

// The panel's edges and the columns laid inside it (virtual units).
struct Columns {
    float x0 = 0, x1 = 0;
    float w = 0;  // panel width
    float U = 0;  // left column's left edge
    float V = 0;  // right column's right edge
    float W = 0;  // column width
    float X = 0;  // inner width of a column
    float Y = 0;  // left column's inner left
    float Z = 0;  // right column's left edge
    float Q = 0;  // right column's inner left
    float R = 0;  // right column's inner right
    float B = 0;  // level bar width
};
Columns columns(const ui::Rect& panel);

// The width of a tick box with its label.
float tick_width(std::string_view label);

// [SECTION] Widgets (painter first; a Line is (x, y, width), a Box (x, y, width, height))

// A tick box; a disabled one is greyed and takes no press.
void check(ui::Paint& p, ui::Line r, bool on, std::string_view label, const Ctl& ctl, bool enabled);
// An option button; its whole row takes the press.
void radio(ui::Paint& p, ui::Line r, bool on, std::string_view label, const Ctl& ctl);
// A labelled clearness button; a disabled one is dimmed and takes no press.
void button(ui::Paint& p, ui::Box r, std::string_view label, const Ctl& ctl, bool enabled);
// A skill slot 44 x 53 with the skill's icon.
void slot(ui::Paint& p, std::uint16_t skill, Slot which, bool open, bool greyed, float x, float y);
// A level bar of the given width, 22 high, with its percentage right of it.
void bar(ui::Paint& p, ui::Line r, std::uint8_t value, Level level);
// "-" text "+": minus left, plus right of the centred text. No minus: neither button; no plus:
// only the minus. A disabled stepper is greyed and takes no press. Returns width + 64.
float stepper(ui::Paint& p, std::string_view text, std::optional<Ctl> minus, std::optional<Ctl> plus, bool enabled, float x,
              float y, float width);

// A white (or coloured) text at the wide scale, left aligned, not wrapped.
void text(ui::Paint& p, std::string_view s, ui::Line at, engine::render::Color colour);

}  // namespace helper_ui::wide
