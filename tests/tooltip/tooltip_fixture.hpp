// Shared pieces of the tooltip tests: items and heroes made in one line, and lines printed
// readably when a comparison fails. The program's game data is written by data_env.cpp.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "items/item.hpp"
#include "support/items/item.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/tooltip/line.hpp"

namespace tooltip {
inline void PrintTo(const Line& l, std::ostream* os) {
    *os << "{\"" << l.text << "\"" << (l.bold ? " bold" : "") << " c" << int(l.color) << "}";
}
}  // namespace tooltip

namespace tooltip_test {

using tooltip::Line;
using C = tooltip::LineColor;

using support::item;

// A hero of class `class_` (1 to 7) with every stat at `stat` and the given level.
inline hud::Stats hero(std::uint32_t class_ = 2, std::uint16_t level = 100, std::uint16_t stat = 1000) {
    hud::Stats s;
    s.name = "Tarn";
    s.class_ = class_;
    s.level = level;
    s.stats.fill(stat);
    return s;
}

inline Line white(std::string t) { return {std::move(t), false, C::White}; }
inline Line blue(std::string t) { return {std::move(t), false, C::Blue}; }
inline Line in(std::string t, C c, bool bold = false) { return {std::move(t), bold, c}; }
inline const Line BLANK{};

// The texts of lines, for comparisons that do not care about colours.
inline std::vector<std::string> texts(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const Line& l : lines) out.push_back(l.text);
    return out;
}

}  // namespace tooltip_test
