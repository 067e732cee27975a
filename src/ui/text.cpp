// ui::text_width, ui::wrap_px and ui::balanced over the built-in advance tables. Lines are
// measured from integer sums of advances, so a candidate line is never built to be measured.
#include "ui/text.hpp"

#include <algorithm>

#include "engine/base/text.hpp"

namespace ui {

// [SECTION] Tables

// clang-format off
const std::array<std::array<std::uint16_t, ADVANCE_COUNT>, 2> ADVANCES = {{
  {  // regular
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // U+0020-U+002F
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // U+0030-U+003F
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // U+0040-U+004F
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // U+0050-U+005F
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // U+0060-U+006F
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,  // U+0070-U+007E
  },
  {  // bold
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,  // U+0020-U+002F
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  // U+0030-U+003F
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  // U+0040-U+004F
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  // U+0050-U+005F
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  // U+0060-U+006F
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,  // U+0070-U+007E
  },
}};
// clang-format on
static_assert(ADVANCES[0].size() == 95 && ADVANCES[1].size() == 95, "95 printable ASCII characters per font");

namespace {

constexpr std::uint16_t SPACE = 278;      // the space in both rows
constexpr float NARROW_STEP = 4;          // balanced: narrowing step, virtual pixels
constexpr float NARROW_FLOOR = 20;        // balanced: no narrower than this
constexpr std::string_view COMMA_MARK = ", ";

// The measure of an advance sum, exactly as text_width turns it into pixels.
float pixels(std::uint32_t sum) { return static_cast<float>(sum) * NOMINAL_SIZE / 1000.0f; }

std::uint32_t advance_sum(std::string_view text, bool bold) {
    std::uint32_t sum = 0;  // wraps like the 32-bit sum it stands for
    for (std::size_t i = 0; i < text.size();) sum += advance(text::next_char(text, i), bold);
    return sum;
}

// Greedy filling of `items` into lines: an item on an empty line stays there however wide
// it is; otherwise it joins the line with one space when the line still fits `width`.
// The last line is always finished, even when empty.
void fill(const std::vector<std::string_view>& items, float width, bool bold, std::vector<std::string>& out) {
    std::string line;
    std::uint32_t line_sum = 0;
    for (std::string_view item : items) {
        std::uint32_t item_sum = advance_sum(item, bold);
        if (line.empty()) {
            line.assign(item);
            line_sum = item_sum;
        } else if (pixels(line_sum + SPACE + item_sum) <= width) {
            line += ' ';
            line += item;
            line_sum += SPACE + item_sum;
        } else {
            out.push_back(std::move(line));
            line.assign(item);
            line_sum = item_sum;
        }
    }
    out.push_back(std::move(line));
}

// The maximal runs of characters that are not white space.
std::vector<std::string_view> words(std::string_view paragraph) {
    std::vector<std::string_view> out;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < paragraph.size();) {
        std::size_t at = i;
        bool blank = text::is_whitespace(text::next_char(paragraph, i));
        if (blank && start != std::string_view::npos) {
            out.push_back(paragraph.substr(start, at - start));
            start = std::string_view::npos;
        } else if (!blank && start == std::string_view::npos) {
            start = at;
        }
    }
    if (start != std::string_view::npos) out.push_back(paragraph.substr(start));
    return out;
}

// The text cut after every ", ", each part without its trailing white space.
std::vector<std::string_view> comma_parts(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        std::size_t mark = text.find(COMMA_MARK, start);
        std::size_t end = mark == std::string_view::npos ? text.size() : mark + COMMA_MARK.size();
        out.push_back(text::trim_end(text.substr(start, end - start)));
        if (mark == std::string_view::npos) break;
        start = end;
    }
    return out;
}

std::vector<std::string> group_parts(const std::vector<std::string_view>& parts, float width, bool bold) {
    std::vector<std::string> lines;
    fill(parts, width, bold, lines);
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

// Narrows `width` by steps while the line count of `lines` stays; returns the last lines
// that kept it.
template <class Wrap>
std::vector<std::string> narrowed(std::vector<std::string> lines, float width, Wrap&& wrap) {
    for (float w = width; w > NARROW_FLOOR && lines.size() > 1;) {
        w -= NARROW_STEP;
        std::vector<std::string> tried = wrap(w);
        if (tried.size() != lines.size()) break;
        lines = std::move(tried);
    }
    return lines;
}

}  // namespace

// [SECTION] Measuring

std::uint16_t advance(char32_t c, bool bold) {
    if (c < 0x20 || c > 0x7E) return OTHER_ADVANCE;
    return ADVANCES[bold ? 1 : 0][c - 0x20];
}

float text_width(std::string_view text, bool bold) { return pixels(advance_sum(text, bold)); }

// [SECTION] Wrapping

std::vector<std::string> wrap_px(std::string_view text, float width, bool bold) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        std::size_t nl = text.find('\n', start);
        std::string_view paragraph = text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
        fill(words(paragraph), width, bold, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<std::string> balanced(std::string_view text, float width, bool bold) {
    std::vector<std::string> plain =
        narrowed(wrap_px(text, width, bold), width, [&](float w) { return wrap_px(text, w, bold); });
    if (plain.size() <= 1 || text.find('\n') != std::string_view::npos ||
        text.find(COMMA_MARK) == std::string_view::npos)
        return plain;
    const std::vector<std::string_view> parts = comma_parts(text);
    std::vector<std::string> commas =
        narrowed(group_parts(parts, width, bold), width, [&](float w) { return group_parts(parts, w, bold); });
    bool fits = std::ranges::all_of(commas, [&](const std::string& l) { return text_width(l, bold) <= width; });
    return commas.size() <= plain.size() && fits ? commas : plain;
}

// [SECTION] Cutting

std::string ellipsize(std::string_view text, bool bold, float width) {
    constexpr std::string_view DOTS = "...";
    if (text_width(text, bold) <= width) return std::string(text);
    const float dots = text_width(DOTS, bold);
    std::string_view kept = text;
    while (!kept.empty() && width >= dots) {
        // Back to the start of the last whole UTF-8 character.
        std::size_t n = kept.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(kept[n]) & 0xC0) == 0x80) --n;
        kept = kept.substr(0, n);
        if (text_width(kept, bold) + dots <= width) break;
    }
    if (width < dots) kept = {};
    while (!kept.empty() && text::is_whitespace(static_cast<unsigned char>(kept.back()))) kept.remove_suffix(1);
    return std::string(kept) + std::string(DOTS);
}

}  // namespace ui
