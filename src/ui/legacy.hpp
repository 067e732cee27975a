// ui::legacy, the plainer window skin: frames, buttons, check boxes, list boxes and scroll bars
// drawn mostly from coloured one-pixel lines and a few small "win_" pictures, through a painter
// (so the nodes carry its window id, depths and on-top marking). Every text is shown at 0.8 of
// the normal size. No routine adds buttons: windows test clicks against the returned rectangles
// or add components to the returned nodes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "engine/render/color.hpp"
#include "ui/paint.hpp"

namespace ui::legacy {

// The skin's colours, linear RGB from 0-255 values; entry 3 is the see-through black.
inline constexpr std::size_t PALETTE_SIZE = 15;
extern const std::array<engine::render::Color, PALETTE_SIZE> PALETTE;
// The skin's text colour.
inline constexpr engine::render::Color LABEL = engine::render::Color::linear(230 / 255.0f, 220 / 255.0f, 200 / 255.0f, 1);
inline constexpr float TEXT_SCALE = 0.8f;

// Paint::text with hud::FontScale 0.8; the text node.
engine::ecs::Entity label(Paint& p, std::string_view text, Line at, engine::render::Color colour, Align align,
                          std::int32_t depth);
// A flat button: "win_button.OZT" stretched over `rect` and the label centred on it; the
// label's text node.
engine::ecs::Entity button(Paint& p, std::string_view text, Box rect, std::int32_t depth);
// A 9 x 9 check box at `at`, ticked when `on`.
void check(Paint& p, glm::vec2 at, bool on, std::int32_t depth);
// A table's frame: header bar, footer strip and a separator at each column offset (x distance
// from the box's left edge).
void list_box(Paint& p, Box rect, std::span<const float> columns, std::int32_t depth);
// A scroll bar with arrows and a thumb sized by the visible share; the up and the down arrow's
// rectangles, for the window to test clicks on.
std::pair<Box, Box> scrollbar(Paint& p, Track at, std::uint64_t visible, std::uint64_t total, std::uint64_t first,
                              std::int32_t depth);
// A see-through window frame with a title bar; `opacity` 1 is the skin's normal translucency.
// The resize grip is drawn when `resizable`, and always for "chat_win", "bugreport",
// "sidebar xp" and "sidebar target".
void frame_see(Paint& p, Box rect, std::string_view title, std::int32_t depth, bool resizable, float opacity);

// How much of a title fits a frame `width` wide: at most floor((width - 50) / 4.2 / 1.1)
// characters, trailing white space dropped; nothing at 50 or less.
std::string_view fit_title(std::string_view title, float width);

}  // namespace ui::legacy
