// Text measuring and wrapping of the UI toolkit: one cheap, deterministic measure that does
// not depend on the engine's font shaping, from built-in advance tables of the regular and
// the bold UI font at a nominal size of 10 virtual pixels. Windows use it to size message
// boxes, break descriptions and speech into lines, and scroll one-line fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// [SECTION] Advance tables

inline constexpr float NOMINAL_SIZE = 10;        // virtual pixels
inline constexpr std::uint16_t OTHER_ADVANCE = 556;  // every character outside U+0020..U+007E
inline constexpr std::size_t ADVANCE_COUNT = 95;     // U+0020 (space) to U+007E ("~")

// Advances in thousandths of an em, indexed by code point - 0x20: row 0 regular, row 1 bold.
extern const std::array<std::array<std::uint16_t, ADVANCE_COUNT>, 2> ADVANCES;

// The advance of one character in thousandths of an em.
std::uint16_t advance(char32_t c, bool bold);

// [SECTION] Measuring and wrapping

// Width of `text` in virtual pixels at the nominal size: the sum of its characters' advances
// (by code point; invalid UTF-8 counts one U+FFFD per invalid subpart) x 10 / 1000.
float text_width(std::string_view text, bool bold);

// Greedy lines no wider than `width` where possible: one paragraph per "\n" (a trailing "\n"
// ends with an empty line), words are the runs between white space and are never broken (a
// word wider than the width stands alone), words on a line are joined by one space. The
// empty text gives one empty line.
std::vector<std::string> wrap_px(std::string_view text, float width, bool bold);

// Lines of even length: the wrap at the narrowest width (steps of 4, not below 20) that keeps
// the line count; for a one-paragraph text with ", " the lines are broken after commas
// instead, when that takes no more lines and every line fits the full width.
std::vector<std::string> balanced(std::string_view text, float width, bool bold);

// The text cut at whole characters to fit `width` with "..." after it, the white space before
// the dots dropped; unchanged when it fits, "..." alone when nothing else fits.
std::string ellipsize(std::string_view text, bool bold, float width);

}  // namespace ui
