// Tooltip lines: tooltip::Line with its 13 colours, the measure of the window that placement
// uses (tooltip::Screen), the placement of a box beside the thing it explains
// (tooltip::place) and the turning of lines into UI rows (tooltip::spawn_lines). The callers
// own the box node (its background, border and visibility); these only fill and place it.
// Sizes are virtual units of the 640 x 480 screen unless called pixels (logical pixels).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/asset/handle.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/render/color.hpp"
#include "engine/window/fwd.hpp"

namespace engine::asset {
struct Font;
}
namespace hud {
struct Display;
}

namespace tooltip {

// [SECTION] Lines

// The colour of a line's text, and for four of them also its row's background.
enum class LineColor : std::uint8_t {
    White = 0,
    Blue = 1,
    Red = 2,
    Gold = 3,
    Green = 4,
    Grey = 5,
    Magenta = 6,
    WhiteOnRed = 7,
    WhiteOnBlue = 8,
    WhiteOnBrown = 9,
    GreenOnBlue = 10,
    Violet = 11,
    Orange = 12,
};
inline constexpr std::size_t LINE_COLORS = 13;

// 8-bit channels of a palette entry.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

struct Swatch {
    Rgb text;
    bool has_back = false;  // false: the row is transparent
    Rgb back;
};

// By LineColor value.
extern const std::array<Swatch, LINE_COLORS> PALETTE;

// The engine colours (channels / 255, linear, opaque): the text colour, and the row
// background (fully transparent for colours without one).
engine::render::Color text_color(LineColor c);
engine::render::Color back_color(LineColor c);

// One line of a tooltip. An empty text is a spacer row of half height.
struct Line {
    std::string text;
    bool bold = false;  // drawn in the bold UI font
    LineColor color = LineColor::White;

    // The blank line: empty, not bold, White.
    static Line blank() { return {}; }
    friend bool operator==(const Line&, const Line&) = default;
};

inline constexpr float LINE_HEIGHT = 11;   // a line with text
inline constexpr float BLANK_HEIGHT = 5.5f;  // an empty line
inline constexpr float TEXT_SIZE = 10;     // tooltip text

// The height of a box of these lines: 11 per line with text, 5.5 per empty line.
float box_height(std::span<const Line> lines);

// [SECTION] Placement

// The window as placement sees it (logical pixels, except scale).
struct Screen {
    float scale = 1;     // logical pixels per virtual unit (hud::scale)
    float origin_x = 0;  // logical x of the virtual screen's left edge
    float origin_y = 0;  // logical y of its top edge
    float width = 0;     // logical window width
    float height = 0;    // logical window height, limited in the upright layout
    float inset_left = 0, inset_top = 0, inset_right = 0, inset_bottom = 0;  // safe area
    bool phone = false;  // phone placement rules

    // Measures `window` with the screen use of `display`: phone rules on a touch screen below
    // 460 high, and whenever VORN_PHONE is present.
    static Screen of(const engine::window::Window& window, const hud::Display& display);
    friend constexpr bool operator==(const Screen&, const Screen&) = default;
};

// The pointed thing: two opposite corners in virtual units, in either order.
struct Anchor {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Where a box goes: its top-left corner in logical pixels and the scale to draw it at.
struct Placed {
    float x = 0, y = 0;
    float scale = 1;
    friend constexpr bool operator==(const Placed&, const Placed&) = default;
};

// Places a box of box_width x box_height virtual units beside `anchor`, its top preferably
// at virtual `top`: shrunk (never enlarged) to fit the safe area less 1 pixel a side; on a
// desktop centred on the anchor at the preferred top, on a phone above, left, right or below
// the anchor, whichever fits first.
Placed place(Anchor anchor, const Screen& screen, float top, float box_width, float box_height);

// [SECTION] Spawning

// Replaces the children of `box` with one row per line (11 x scale pixels high, 5.5 x scale
// for an empty line, the row background of the line's colour) holding the text at 10 x scale
// pixels in the bold font or the default one. Logs the non-empty texts at info level.
void spawn_lines(engine::ecs::Commands commands, engine::ecs::Entity box, std::span<const Line> lines,
                 engine::asset::Handle<engine::asset::Font> bold_font, float scale);

}  // namespace tooltip
