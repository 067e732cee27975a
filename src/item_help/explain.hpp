// What the item help window shows of one item kind (tooltip::explain): the lines of its box
// and the cells of its level-by-level table (levels 0 to 15: requirements, damage, bonus,
// defence, defence rate), each column only when the kind has that value, the levels the hero
// cannot use in red. A pure function of the kind and the hero's numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "items/item_info/formulas.hpp"
#include "items/item_info/info.hpp"
#include "tooltip/item_help.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/tooltip/line.hpp"

namespace tooltip {

// One text of the table, placed freely over the box.
struct Cell {
    std::string text;
    float x = 0;  // horizontal centre, virtual units
    float y = 0;  // top, virtual units
    LineColor color = LineColor::White;  // Blue: a header; White: a usable level; Red: not usable
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Explain {
    std::vector<Line> lines;  // the box's lines, top to bottom
    std::vector<Cell> cells;  // the table, headers first in each column
    float half_width = 0;     // the box is 2 x half_width + 4 virtual units wide
    std::size_t headers = 0;  // how many of the cells are column headers
};

// The hero's class code: the code `classes` holds for the hero's name, else the class number
// less one (0 when it is 0) shifted left by two bits.
std::uint8_t class_code(const hud::Stats& stats, std::span<const std::pair<std::string, std::uint8_t>> classes);
// The class tier of a code: 2 or 3 by its low bits (3 also for low bits 1 with code / 4 of 3
// or 4), else 1.
std::uint8_t class_tier(std::uint8_t code);

inline constexpr std::size_t LEVELS = 16;  // the table's levels, 0 to 15
using HelpRows = std::array<item_info::Row, LEVELS>;

// The window for `kind` at the hero's class tier; none for kinds that have none (arrows and
// bolts, groups 12 to 14 and 16 up, kinds without a definition).
std::optional<Explain> explain(ItemKind kind, const hud::Stats& stats, std::uint8_t tier);
// The same over a definition and its rows of levels 0 to 15.
std::optional<Explain> explain(ItemKind kind, const item_info::Info& def, const HelpRows& rows, const hud::Stats& stats,
                               std::uint8_t tier);

}  // namespace tooltip
