// The chat window's drawing routines, shared by its desktop and phone layouts: the channel
// colours and the speakers' name palette, the clickable node (chatwin::hit), circles and
// pills, the unread badge, a message row's speaker colours, boxes with rounded corners and
// borders, boxes and texts placed in the logical pixels of the upright chat view, the width
// fit of those texts, a clipping box, the X of two turned bars and the hidden hover tip.
// Desktop pieces go through a ui::Paint in virtual pixels; phone pieces divide their pixel
// lengths by the chat view's factor F (hud::Display::chat_factor).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chatwin/act.hpp"
#include "chatwin/marks.hpp"
#include "engine/asset/handle.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/render/color.hpp"
#include "ui/paint.hpp"
#include "vocab/chatwin/chan.hpp"

namespace engine::asset {
struct Font;
}

namespace chatwin {

using Color = engine::render::Color;

// [SECTION] Colours

struct Rgb {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};
constexpr Color rgb(Rgb c, float alpha = 1) {
    return Color::linear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}

// The colour of each channel (tab dots, tab items, rows, the target stripe), in channel order.
struct ChanColour {
    Chan chan;
    std::string_view label;
    Rgb colour;
};
inline constexpr std::array<ChanColour, Chan::COUNT> CHAN_COLOURS{{
    {Chan::General, "General", {205, 220, 239}},
    {Chan::Party, "Party", {0, 200, 255}},
    {Chan::Guild, "Guild", {0, 255, 150}},
    {Chan::Global, "#chatting", {255, 150, 255}},
    {Chan::Selling, "#selling", {255, 210, 90}},
    {Chan::Buying, "#buying", {255, 140, 90}},
    {Chan::Lfp, "#looking-for-party", {200, 160, 255}},
    {Chan::Notice, "Announcements", {250, 200, 50}},
    {Chan::System, "System", {100, 150, 255}},
    {Chan::Whisper, "Whisper", {255, 200, 50}},
}};
inline Color chan_colour(Chan c, float alpha = 1) { return rgb(CHAN_COLOURS[c].colour, alpha); }

// Speakers' names outside a whisper thread, picked by a hash of the name.
inline constexpr std::array<Rgb, 8> NAME_PALETTE{{
    {255, 140, 120}, {120, 200, 255}, {150, 230, 140}, {240, 180, 255},
    {255, 175, 90}, {120, 230, 215}, {255, 150, 200}, {190, 200, 255},
}};

// The named colours of the frames and the body.
struct Named {
    std::string_view name;
    Rgb colour;
};
inline constexpr std::array<Named, 12> FRAME_COLOURS{{
    {"parchment", {230, 220, 200}}, {"ink", {6, 5, 4}},          {"sheet", {14, 11, 8}},
    {"band", {26, 20, 14}},         {"button", {40, 32, 23}},    {"pressed", {70, 56, 38}},
    {"rim", {84, 64, 34}},          {"gold rim", {150, 116, 56}}, {"line grey", {106, 97, 88}},
    {"dim grey", {120, 120, 120}},  {"send gold", {196, 154, 76}}, {"send text", {24, 16, 6}},
}};
inline constexpr Rgb PARCHMENT = FRAME_COLOURS[0].colour;
inline constexpr Rgb INK = FRAME_COLOURS[1].colour;
inline constexpr Rgb SHEET = FRAME_COLOURS[2].colour;
inline constexpr Rgb BAND = FRAME_COLOURS[3].colour;
inline constexpr Rgb BUTTON = FRAME_COLOURS[4].colour;
inline constexpr Rgb PRESSED = FRAME_COLOURS[5].colour;
inline constexpr Rgb RIM = FRAME_COLOURS[6].colour;
inline constexpr Rgb GOLD_RIM = FRAME_COLOURS[7].colour;
inline constexpr Rgb LINE_GREY = FRAME_COLOURS[8].colour;
inline constexpr Rgb DIM_GREY = FRAME_COLOURS[9].colour;
inline constexpr Rgb SEND_GOLD = FRAME_COLOURS[10].colour;
inline constexpr Rgb SEND_TEXT = FRAME_COLOURS[11].colour;
// The body's and the panels' own.
inline constexpr Rgb GOLD{255, 200, 50};
inline constexpr Rgb DARK_PANEL{53, 49, 48};
inline constexpr Rgb BROWN_EDGE{106, 97, 88};
inline constexpr Rgb SELECTION_GREY{194, 194, 194};
inline constexpr Rgb ONLINE_GREEN{80, 220, 120};
inline constexpr Rgb BOX_EDGE{146, 134, 121};
inline constexpr Rgb OWN_BLUE{140, 200, 255};      // the hero's own rows
inline constexpr Rgb WHISPER_NAME{255, 225, 120};  // speakers in a whisper thread
inline constexpr Color CLEAR = Color::linear(0, 0, 0, 0);

// [SECTION] Text measures

inline constexpr float TEXT_SCALE = 0.8f;  // every chat text
// A text's estimated width at the chat's scale: regular advances x 10 / 1000 x 0.8.
float advance_w(std::string_view text);
// The text cut (whole characters) until its width estimated at `size` px, advances / 1000 x
// size x 10 / 9, is at most `width`; nothing is added. An empty text stays empty.
std::string_view fit_css(std::string_view text, float width, float size);

// [SECTION] Painter pieces

// A transparent clickable quad at depth + 5 carrying `act`, with the click sound unless the
// act is silent.
void hit(ui::Paint& p, ui::Box rect, Act act, std::int32_t depth);
// The node's corners fully round: a square becomes a circle, a wide box a pill.
void round(ui::Paint& p, engine::ecs::Entity node);
// A text at the chat's scale (hud::FontScale 0.8); the node.
engine::ecs::Entity label(ui::Paint& p, std::string_view text, ui::Line at, Color colour, ui::Align align,
                          std::int32_t depth);
// The unread count n ("99+" from 100) on a gold pill whose right edge is `right`; its width.
float badge(ui::Paint& p, std::uint32_t n, float right, float top);
// A quad with corner radii (top-left, top-right, bottom-right, bottom-left, in logical pixels,
// divided by F) and, when given, a 1 / F px border.
engine::ecs::Entity rbox(ui::Paint& p, ui::Box rect, Color colour, std::optional<Color> border,
                         std::array<float, 4> radii, std::int32_t depth, float f);
// A text `size` px of the chat view high, `u` virtual units a px: font scale size x u / 9 and
// a box 1.3 x size px tall; in the bold UI font when `bold`; one line unless `wrap` (at words).
engine::ecs::Entity ptext(ui::Paint& p, std::string_view text, ui::Line at, Color colour, ui::Align align,
                          std::int32_t depth, float size, float u, bool bold = false, bool wrap = false);
// A fully round box (a pill, a circle when square) with an optional 1 / F px border.
engine::ecs::Entity pill(ui::Paint& p, ui::Box rect, Color fill, std::optional<Color> border, std::int32_t depth,
                         float f);
// A phone button's touch area: no click sound, and pressing it keeps the text focus and the
// on-screen keyboard (as the message line's own button with `line`).
engine::ecs::Entity catcher(ui::Paint& p, ui::Box at, Act act, std::int32_t depth, bool line = false);
// A clipping transparent quad and its full-size child carrying `ride`; (outer, inner).
std::pair<engine::ecs::Entity, engine::ecs::Entity> clip_box(ui::Paint& p, ui::Box rect, Ride ride);
// Bars `length` x unit wide and 2 x unit high centred on (cx, cy), each turned by one of the
// angles (degrees); the X of the close buttons is the angles 45 and -45.
std::vector<engine::ecs::Entity> cross(ui::Paint& p, float cx, float cy, float length, float unit, Color colour,
                                       std::int32_t depth, std::span<const float> angles);
// A hidden tip box under the anchor (x, y, width), with `text`, for the node carrying `act`.
void tooltip(ui::Paint& p, ui::Line anchor, std::string_view text, const Act& act);

// [SECTION] Logical-pixel children (the upright chat view)

// A box child of `parent` at (x, y, w, h) / F, its top (or with `from_bottom` its bottom) at
// y / F; a 1 / F px border when given, corner radius radius / F.
engine::ecs::Entity cbox(engine::ecs::Commands& commands, engine::ecs::Entity parent, ui::Box rect, bool from_bottom,
                         Color background, std::optional<Color> border, float radius, float f);
// A one-line text child of `parent`, its line (1.25 x size high) centred in the box's height,
// font size size / F, left-justified; the owned form wraps at words when `wrap`.
using FontHandle = engine::asset::Handle<engine::asset::Font>;
engine::ecs::Entity ctext(engine::ecs::Commands& commands, engine::ecs::Entity parent, std::optional<FontHandle> font,
                          std::string_view text, ui::Box rect, bool from_bottom, Color colour, float size, float f);
engine::ecs::Entity ctext(engine::ecs::Commands& commands, engine::ecs::Entity parent, std::optional<FontHandle> font,
                          std::string text, ui::Box rect, bool from_bottom, Color colour, bool wrap, float size,
                          float f);

// [SECTION] Speaker colours

// The colours (name, text) of a message row whose speaker is `name`: none for no name; the
// hero's own blue; else gold in a whisper thread or the palette by name. A player's name
// colour replaces the first, and the second too when it reads well on black.
std::optional<std::pair<Color, Color>> row_colour(std::string_view name, bool own, bool whisper_view,
                                                  std::optional<Color> name_colour);
// The palette index of a name: FNV-1a (32-bit) of its ASCII-lowered bytes, modulo 8.
std::size_t palette_index(std::string_view name);
// A colour's contrast against black, (L + 0.05) / 0.05 from its sRGB components.
float contrast_on_black(Color c);

}  // namespace chatwin
