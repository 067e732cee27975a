// The item help window's contents: the columns a kind shows, their cells laid out level by
// level, the box's width and lines.
#include "item_help/explain.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "items/item_info/formulas.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/windows/windows.hpp"

namespace tooltip {
namespace {

using num::in;
using item_info::Row;

// Cell positions are virtual units. Level l sits at 52 + 11 * l, so level 0 is at 52 and level 15
// at 217. box_lines reserves one empty line per table row underneath, so a change of step here has
// to match the line height there.
constexpr float HEADER_Y = 38;
constexpr float FIRST_ROW_Y = 52;
constexpr float ROW_STEP = 11;
constexpr float MIN_HALF_WIDTH = 90;

// How a kind's group lays out its table.
struct Layout {
    float start_x = 0;  // for scrolls, the start when the column weight is below 3
    bool scroll = false;
};

// An empty result means the kind has no window; both explain overloads return nothing on it. Group
// 4 kinds 7 and 15 fall through every branch and end there too.
std::optional<Layout> layout_of(ItemKind kind) {
    const std::uint8_t g = kind.group;
    if (g <= 3 || (g == 4 && kind.index != 7 && kind.index != 15)) return Layout{24, false};
    if (in(g, 5, 11)) return Layout{20, false};
    if (g == 15) return Layout{86, true};
    return std::nullopt;
}

// Pads on the left with spaces up to `width`: 7 becomes two spaces and "7". A number already
// longer, such as 1234, is kept whole.
std::string number(std::uint32_t v, std::size_t width = 3) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string header_text(std::uint32_t id) { return std::string(text::trim(gt(id))); }

// Which columns a kind shows, from its level-0 row.
struct Columns {
    bool level, req_level, damage_min, damage_max, bonus, defense, defense_rate;
    bool strength, agility, vitality, energy, command;

    // The bools count as 0 or 1: a wide column weighs 1.1, a narrow one 1, plus a constant 1.
    // Requirement level, both damages, strength and agility give 1.1 + 1 + 4 = 6.1. explain turns
    // this into the box width and a scroll's start.
    float weight() const {
        const int wide = defense_rate + defense + energy + vitality + command + req_level;
        const int narrow = damage_min + damage_max + strength + agility + bonus;
        return 1.1f * float(wide) + 1 + float(narrow);
    }
};

// Level 0 decides for the whole table, so a value that is zero there gets no column even if higher
// levels have one.
Columns columns_of(const Row& r, bool scroll) {
    Columns c{};
    c.level = !scroll;
    c.req_level = r.req_level != 0;
    c.damage_min = r.damage_min != 0 && !scroll;
    c.damage_max = r.damage_max != 0 && !scroll;
    c.bonus = r.magic_power != 0;
    c.defense = r.defense != 0;
    c.defense_rate = r.defense_rate != 0;
    c.strength = r.strength != 0;
    // Outside scrolls the agility column appears even when the requirement is zero.
    c.agility = r.agility != 0 || !scroll;
    c.vitality = r.vitality != 0;
    c.energy = r.energy != 0;
    c.command = r.command != 0;
    return c;
}

// The table's cells, laid out column by column from the running x.
struct Table {
    // The rows and the usable flags are only referenced, so both must outlive the table.
    const HelpRows& rows;
    const std::array<bool, LEVELS>& usable;
    float x = 0;
    std::vector<Cell> cells{};
    std::size_t headers = 0;

    void header(std::uint32_t id, float at) {
        cells.push_back({header_text(id), at + 1, HEADER_Y, LineColor::Blue});
        ++headers;
    }
    // One value cell per level (only level 0 when `first_only`), at the running x.
    template <class F>
    void values(F text_of, bool first_only = false) {
        // Every cell of a row takes its colour from that row's flag, so an unusable level is red
        // across all columns.
        const std::size_t n = first_only ? 1 : LEVELS;
        for (std::size_t l = 0; l < n; ++l)
            cells.push_back({text_of(rows[l], l), x, FIRST_ROW_Y + ROW_STEP * float(l),
                             usable[l] ? LineColor::White : LineColor::Red});
    }
    // A requirement column: header, numbers, then at least 27.8 on, more for a wide header.
    template <class F>
    void requirement(std::uint32_t id, F field, bool first_only = false) {
        header(id, x);
        values([&](const Row& r, std::size_t) { return number(field(r)); }, first_only);
        // A header 20 wide moves x by 27.8, one 30 wide by 34. The measured text is the same
        // trimmed text that header() draws, so the next column clears it.
        x = std::max(x + 27.8f, x + 4 + ui::text_width(header_text(id), false));
    }
};

std::uint32_t bonus_header(ItemKind kind) {
    const std::uint16_t n = kind.index;
    return kind.group == 2 && (in(n, 8, 15) || n == 17 || n == 18) ? 1239 : 163;
}

// The order of the blocks is the order of the columns from left to right: each one places its
// cells at the running x and then advances it. The final x also feeds the box width in explain.
void lay_out(Table& t, const Columns& c, ItemKind kind, bool scroll) {
    if (c.level) {
        t.header(161, t.x);
        t.values([](const Row&, std::size_t l) { return "+" + std::to_string(l); });
        t.x += 33.36f;
    }
    if (c.req_level) {
        t.x += 2;
        t.header(1931, t.x);
        // For a scroll `scroll` limits this column to level 0, matching the single table line that
        // box_lines leaves it.
        t.values([](const Row& r, std::size_t) { return number(r.req_level); }, scroll);
        t.x += 27.8f + 14;
    }
    if (c.damage_min) {
        t.values([](const Row& r, std::size_t) { return number(r.damage_min); });
        // Minimum and maximum share one header, placed over the "~" between them. Starting at x,
        // the header goes to x + 13.9, the "~" to x + 15.9 and the maximum to x + 29.8.
        t.x += 13.9f;
        t.header(162, t.x);
        t.x += 2;
        t.values([](const Row&, std::size_t) { return std::string("~"); });
        t.x += 13.9f;
    }
    if (c.damage_max) {
        t.values([](const Row& r, std::size_t) { return number(r.damage_max); });
        t.x += 27.8f;
    }
    if (c.bonus) {
        t.header(bonus_header(kind), t.x);
        t.values([](const Row& r, std::size_t) { return number(r.magic_power, 2) + "%"; });
        t.x += 27.8f;
    }
    if (c.defense) {
        t.header(164, t.x);
        t.values([](const Row& r, std::size_t) { return number(r.defense); });
        t.x += 33.36f;
    }
    if (c.defense_rate) {
        t.header(165, t.x);
        t.values([](const Row& r, std::size_t) { return number(r.defense_rate); });
        t.x += 33.36f;
    }
    if (c.strength) t.requirement(166, [](const Row& r) { return r.strength; });
    if (c.agility) t.requirement(167, [](const Row& r) { return r.agility; });
    if (c.vitality) t.requirement(169, [](const Row& r) { return r.vitality; });
    if (c.energy) t.requirement(168, [](const Row& r) { return r.energy; }, scroll);
    if (c.command) t.requirement(1738, [](const Row& r) { return r.command; });
}

// A requirement equal to the hero's value is met. This is asked per level, so a kind can be white
// at low levels and red further down.
bool usable(const Row& r, const hud::Stats& s) {
    return r.strength <= s.stats[hud::Stats::STRENGTH] && r.agility <= s.stats[hud::Stats::AGILITY] &&
           r.energy <= s.stats[hud::Stats::ENERGY] && r.vitality <= s.stats[hud::Stats::VITALITY] &&
           r.command <= s.stats[hud::Stats::COMMAND] && r.req_level <= s.level;
}

std::vector<Line> box_lines(const item_info::Info& def, const hud::Stats& stats, std::uint8_t tier, bool scroll) {
    const Line space{" "};
    std::vector<Line> out{Line::blank(), {gt(160), true, LineColor::Blue}, {std::string(def.name), true, LineColor::White},
                          Line::blank(), space, Line::blank()};
    // These empty lines only hold the room over which the freely placed cells are drawn.
    out.insert(out.end(), scroll ? 1 : LEVELS, space);
    out.push_back(Line::blank());
    // Class 0 means the class is unknown; then 0 is passed instead of class_ - 1, which would be
    // -1.
    const bool known = stats.class_ != 0;
    for (Line& l : class_lines(def, known, known ? stats.class_ - 1 : 0, tier)) out.push_back(std::move(l));
    out.push_back(Line::blank());
    return out;
}

}  // namespace

std::uint8_t class_code(const hud::Stats& stats, std::span<const std::pair<std::string, std::uint8_t>> classes) {
    return windows::class_code(stats, classes);
}

std::uint8_t class_tier(std::uint8_t code) { return windows::class_rank(code); }

std::optional<Explain> explain(ItemKind kind, const item_info::Info& def, const HelpRows& rows, const hud::Stats& stats,
                               std::uint8_t tier) {
    const std::optional<Layout> layout = layout_of(kind);
    if (!layout) return std::nullopt;
    std::array<bool, LEVELS> can{};
    for (std::size_t l = 0; l < LEVELS; ++l) can[l] = usable(rows[l], stats);
    const Columns c = columns_of(rows[0], layout->scroll);
    const float weight = c.weight();
    // A scroll asking only for energy weighs 2.1 and starts at 86; one that also has a required
    // level weighs 3.2 and starts at 66, leaving room for the second column.
    const float start = layout->scroll && weight >= 3 ? 66 : layout->start_x;
    Table t{rows, can, start};
    lay_out(t, c, kind, layout->scroll);
    Explain out;
    // Needs the final x, so it follows lay_out. With the 6.1 example and narrow headers, x ends at
    // 214.36: the candidates are 90, 104 and 110, and 110 wins. Without the level requirement they
    // are 90, 85 and 88, and the minimum holds.
    out.half_width = std::max({MIN_HALF_WIDTH, std::round(weight * 17), std::ceil((t.x + 4) / 2)});
    out.cells = std::move(t.cells);
    out.headers = t.headers;
    out.lines = box_lines(def, stats, tier, layout->scroll);
    return out;
}

std::optional<Explain> explain(ItemKind kind, const hud::Stats& stats, std::uint8_t tier) {
    // Both reasons for having no window, the layout and a missing definition, are settled before
    // any of the sixteen rows is computed.
    if (!layout_of(kind)) return std::nullopt;
    const auto def = item_info::info(kind.group, kind.index);
    if (!def) return std::nullopt;
    HelpRows rows;
    for (std::size_t l = 0; l < LEVELS; ++l)
        rows[l] = item_info::row(kind.group, kind.index, *def, static_cast<std::uint8_t>(l));
    return explain(kind, *def, rows, stats, tier);
}

}  // namespace tooltip
