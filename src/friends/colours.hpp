// The colours of the friends module's windows, linear RGBA.
#pragma once

#include "engine/render/color.hpp"

namespace friends {

using engine::render::Color;

inline constexpr Color DARK = Color::linear(0, 0, 0, 1);
inline constexpr Color LINE = Color::linear(106 / 255.0f, 97 / 255.0f, 88 / 255.0f, 1);
inline constexpr Color TEXT = Color::linear(230 / 255.0f, 220 / 255.0f, 200 / 255.0f, 1);
inline constexpr Color BRIGHT = Color::linear(1, 1, 1, 1);
inline constexpr Color HIGHLIGHT = Color::linear(194 / 255.0f, 194 / 255.0f, 194 / 255.0f, 1);
inline constexpr Color ON_HIGHLIGHT = Color::linear(0, 0, 0, 1);
inline constexpr Color TAB_ON = Color::linear(53 / 255.0f, 49 / 255.0f, 48 / 255.0f, 1);
inline constexpr Color TAB_OFF = Color::linear(26 / 255.0f, 22 / 255.0f, 21 / 255.0f, 1);
inline constexpr Color HIT = Color::linear(0, 0, 0, 0);
// System lines of the friend system in the chat log.
inline constexpr Color SYSTEM = Color::linear(100 / 255.0f, 150 / 255.0f, 1, 1);

}  // namespace friends
