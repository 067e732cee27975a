// The window's lines: the recipe name, rate and zen lines above, the ingredient lines (each
// coloured by how full it is) and the advice or description below, with their y positions;
// and the fixed lines of the machines of groups 5 to 7.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "chaos/chaos.hpp"
#include "engine/base/text.hpp"
#include "items/item_info/info.hpp"
#include "items/item_info/sets.hpp"
#include "items/names.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"

namespace chaos {

namespace {

using tooltip::gt;

constexpr float WRAP = 158;
constexpr Color NAME_YELLOW = Color::linear8(255, 255, 48);
constexpr Color NAME_RED = Color::linear8(255, 48, 48);
constexpr Color PALE_BLUE = Color::linear8(210, 230, 255);
constexpr Color GREY = Color::linear8(220, 220, 220);
constexpr Color WARN = Color::linear8(255, 50, 20);

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    // The space depends on the text so far, so empty parts at the front leave no leading space.
    for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// A code is group * 512 + number: 6159 gives group 12, number 15. Levels are held to 0 to 15, so
// 255 becomes 15.
items::Item kind_at(std::int32_t code, std::int32_t level) {
    items::Item it;
    it.group = std::uint8_t(std::clamp(code / 512, 0, 15));
    it.number = std::uint16_t(code % 512);
    it.level = std::uint8_t(std::clamp(level, 0, 15));
    return it;
}

// Items whose fixed level ingredient() leaves unwritten, by group and number.
bool no_plus(std::int32_t code) {
    const std::int32_t g = code / 512, i = code % 512;
    if (g == 12) return i == 11;
    if (g == 13) return i == 7 || i == 10 || i == 11 || i == 14 || i == 15 || i == 19 || i == 20 || i == 31;
    if (g == 14) return i == 7 || i == 11 || i == 21 || (i >= 23 && i <= 26);
    return false;
}

std::string range_name(const Source& s) {
    const std::int32_t lo = s.code_lo, hi = s.code_hi;
    // The level-380 flag outranks the codes.
    if (s.flags & 2) return gt(2335);
    if (lo != 0) {
        // The order matters: the known ranges are tried first, and a range matching none takes the
        // name of its lowest item.
        if (lo / 512 == 6 && hi / 512 == 11) return gt(2338);
        if (lo == 12 * 512 + 3 && hi == 12 * 512 + 6) return gt(2348);
        if (lo == 12 * 512 + 0 && hi == 12 * 512 + 2) return gt(2339);
        if (lo == hi && (lo == 2 * 512 + 6 || lo == 4 * 512 + 6 || lo == 5 * 512 + 7)) return gt(2340);
        return items::name(kind_at(lo, 0));
    }
    // With a lowest code of 0 only the group of the highest one counts: 6143 / 512 is 11 and gives
    // text 2336, 3071 / 512 is 5 and gives text 2337.
    if (hi / 512 == 11 || hi / 512 == 13) return gt(2336);
    if (hi / 512 == 5) return gt(2337);
    return items::name(kind_at(0, 0));
}

// " +lo", " +lo more", " +hi less", " +lo~hi" and their option forms.
std::string range(std::int32_t lo, std::int32_t hi, std::string_view label) {
    // 0 to 255 means any value and must be tested first, or it would fall into the "or less" form.
    // Without a label, 4 to 4 gives " +4", 0 to 3 gives " +3" with text 2342, and 4 to 9 gives "
    // +4~9".
    if (lo == 0 && hi == 255) return "";
    const std::string head = label.empty() ? " +" : fmt::format(" {}+", label);
    if (lo == hi) return fmt::format("{}{}", head, lo);
    if (lo > 0 && hi == 255) return fmt::format("{}{} {}", head, lo, gt(2341));
    if (lo == 0) return fmt::format("{}{} {}", head, hi, gt(2342));
    return fmt::format("{}{}~{}", head, lo, hi);
}

std::string count_part(const Source& s) {
    const std::int32_t lo = s.count_lo, hi = s.count_hi;
    // Unlike range(), an open count is still written, as text 2344 in brackets.
    if (lo == 0 && hi == 255) return fmt::format(" ({})", gt(2344));
    if (lo == hi) return fmt::format(" {} {}", lo, gt(2345));
    if (lo > 0 && hi == 255) return fmt::format(" {} {} {}", lo, gt(2345), gt(2341));
    if (lo == 0) return fmt::format(" {} {} {}", hi, gt(2345), gt(2342));
    return fmt::format(" {}~{} {}", lo, hi, gt(2345));
}

void add_wrapped(std::vector<Bar>& out, std::string_view text, Color colour) {
    // One text may become several bars. Their y stays 0 until bars() knows how many lines there
    // are.
    for (auto& piece : ui::balanced(text, WRAP, true)) out.push_back({std::move(piece), colour, 0});
}

std::string texts_of(const std::array<std::int32_t, 3>& ids) {
    std::vector<std::string> parts;
    // Ids of 0 or less are unused places. With none used the result is empty, which bars() takes
    // as no advice.
    for (std::int32_t id : ids)
        if (id > 0) parts.push_back(gt(std::uint32_t(id)));
    return std::string(text::trim(join(parts)));
}

}  // namespace

std::string thousands(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the
        // 2 and one before the 5, giving 1,234,567.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::vector<std::string> recipe_name(const Recipe& recipe, bool options, std::int32_t code) {
    // Such a recipe is named after the two options of the item with this code. Both texts must
    // exist; otherwise, or when options are not wanted, the general text 2194 stands in.
    if (recipe.option_letter == 'C') {
        if (options)
            if (const auto pair = item_info::add_options(std::uint8_t(std::clamp(code / 512, 0, 15)), std::uint16_t(code % 512))) {
                const auto one = item_info::add_option_text((*pair)[0]);
                const auto two = item_info::add_option_text((*pair)[1]);
                if (one && two) return {*one, *two};
            }
        return {gt(2194)};
    }
    std::vector<std::string> parts;
    for (std::int32_t id : recipe.names)
        if (id > 0) parts.push_back(gt(std::uint32_t(id)));
    return {join(parts)};
}

std::string ingredient(const Source& s) {
    std::string out;
    const bool any_level = s.level_lo == 0 && s.level_hi == 255, any_option = s.option_lo == 0 && s.option_hi == 255;
    // A single item can be called by its own name only if its level and option are each fixed or
    // entirely open; anything else is described as a range.
    if (s.code_lo == s.code_hi && (s.level_lo == s.level_hi || any_level) && (s.option_lo == s.option_hi || any_option)) {
        const items::Item it = kind_at(s.code_lo, s.level_lo);
        out = items::name(it);
        if (s.level_lo == s.level_hi && s.level_lo > 0 && !no_plus(s.code_lo)) {
            const auto def = item_info::info(it.group, it.number);
            // The level is added only when items::level_name finds nothing for this item.
            if (!items::level_name(it, def ? def->name : std::string_view())) out += fmt::format(" +{}", s.level_lo);
        }
    } else {
        out = range_name(s);
        // Here a fixed level of 0 is written as " +0", while the single-item branch leaves it out.
        out += s.level_lo == s.level_hi ? fmt::format(" +{}", s.level_lo) : range(s.level_lo, s.level_hi, "");
        out += s.option_lo == 0 && s.option_hi == 255 ? "" : range(s.option_lo, s.option_hi, gt(2343));
    }
    // Durability appears only when one value is required; a range is not mentioned.
    if (s.dur_lo == s.dur_hi) out += fmt::format("({})", s.dur_lo);
    out += count_part(s);
    // Each prefix goes in front of the previous ones, so the last flag tested is read first: with
    // bits 0 and 3 set, text 1550 precedes text 620.
    if (s.flags & 1) out = gt(620) + " " + out;
    if (s.flags & 4) out = gt(1089) + " " + out;
    if (s.flags & 8) out = gt(1550) + " " + out;
    return out;
}

std::vector<Bar> bars(std::span<const Recipe> list, std::uint8_t group, const Verdict& v, bool empty, std::uint32_t tax,
                      std::string_view op, std::uint8_t bonus) {
    std::vector<Bar> upper;
    // The verdict holds indexes, not recipes, so it must come from this same list; an index past
    // its end counts as no match.
    const Recipe* matched = v.matched && v.recipe < list.size() ? &list[v.recipe] : nullptr;
    if (matched)
        for (const auto& line : recipe_name(*matched, true, v.first_code)) add_wrapped(upper, line, NAME_YELLOW);
    else add_wrapped(upper, group > 2 ? tooltip::fmt(1213, op) : gt(601), NAME_RED);
    if (group != 6) {
        std::string rate = tooltip::fmt(584, op, v.rate);
        // The bonus is written after the rate, not added to it, and also turns the line yellow.
        const bool plus = matched && matched->option_letter == 'F' && bonus != 0;
        if (plus) rate += fmt::format(" + {}%", bonus);
        add_wrapped(upper, rate, plus ? NAME_YELLOW : PALE_BLUE);
    }
    if (group < 5 || group > 7) {
        // A negative cost counts as 0, and 64 bits leave room for the product with the tax.
        const std::uint64_t cost = std::uint64_t(std::max(v.cost, 0));
        // The taxed cost comes first, then the plain one: 1,000,000 at 3% gives 1,030,000 and
        // 1,000,000. The tax is rounded down, so 5% of 10 adds nothing.
        const std::string line = tooltip::fmt(matched && matched->zen_letter == 'C' ? 1636 : 1622, thousands(cost + cost * tax / 100),
                                              thousands(cost));
        // A line too wide is split at its bracket first, so that the bracketed part starts a line
        // of its own.
        const auto paren = line.find('(');
        if (paren != std::string::npos && ui::text_width(line, true) > WRAP) {
            add_wrapped(upper, line.substr(0, paren), PALE_BLUE);
            add_wrapped(upper, line.substr(paren), PALE_BLUE);
        } else {
            add_wrapped(upper, line, PALE_BLUE);
        }
    }
    const float n = float(upper.size());
    // Shares what 67 units leave after lines of 11 equally above, between and below them, at least
    // 1 each. Three lines get gaps of 8.5 and stand at 50, 69 and 89.
    const float a = std::max((67 - 11 * n) / (n + 1), 1.0f);
    for (std::size_t i = 0; i < upper.size(); ++i) upper[i].y = std::round(a + 41 + (a + 11) * float(i));

    std::vector<Bar> lower;
    std::vector<bool> apart;
    const auto add = [&](std::string_view text, Color c, bool set_apart) {
        const std::size_t before = lower.size();
        add_wrapped(lower, text, c);
        // Runs parallel to lower, and flags only the first piece of a wrapped text so that the
        // extra gap does not split it.
        for (std::size_t i = before; i < lower.size(); ++i) apart.push_back(set_apart && i == before);
    };
    const Recipe* near = v.has_statuses && v.closest < list.size() ? &list[v.closest] : nullptr;
    if (near) {
        if (!matched) add(tooltip::fmt(2334, join(recipe_name(*near, false, 0))), GREY, false);
        // Statuses pair with sources by position; the shorter list ends the loop.
        for (std::size_t j = 0; j < v.statuses.size() && j < near->sources.size(); ++j) {
            const Status s = v.statuses[j];
            add(ingredient(near->sources[j]), s == 0 ? WARN : s == 1 ? PALE_BLUE : NAME_YELLOW, false);
        }
    } else if (empty) {
        add(gt(2346), WARN, false);
    } else {
        add(tooltip::fmt(2334, ""), WARN, false);
        add(gt(601), WARN, false);
    }
    // A match shows its descriptions; without one the closest recipe gives its advice.
    const std::string advice = matched ? texts_of(matched->descriptions) : near ? texts_of(near->advice) : std::string();
    if (!advice.empty()) add(advice, WARN, true);
    const std::size_t m = lower.size();
    std::size_t k = 0;
    // Starts at 1 because the first line has no gap before it.
    for (std::size_t i = 1; i < m; ++i) k += apart[i];
    // Fits the lines into 164 units below 201, 15 apart at most, after setting aside 7 for each
    // separated text. Twelve lines with one such text get floor(157 / 11) = 14, so the last stands
    // at 362. Fewer than two lines skip the division by zero.
    const float g = m < 2 ? 15.0f : std::min(std::floor((164.0f - 7.0f * float(k)) / float(m - 1)), 15.0f);
    float y = 201;
    for (std::size_t i = 0; i < m; ++i) {
        if (i > 0) y += g + (apart[i] ? 7.0f : 0.0f);
        lower[i].y = y;
    }
    upper.insert(upper.end(), lower.begin(), lower.end());
    return upper;
}

// Groups other than 5 to 7 have no fixed lines and get an empty list.
std::vector<std::pair<std::string, Color>> description_lines(std::uint8_t group, std::string_view op) {
    std::vector<std::pair<std::string, Color>> texts;
    switch (group) {
        case 5:
            texts = {{gt(2220), engine::render::WHITE}, {gt(2221), engine::render::WHITE}, {tooltip::fmt(2084, op, gt(2082)), engine::render::WHITE},
                     {gt(2098), engine::render::WHITE}, {gt(2222), Color::linear8(255, 0, 0)}};
            break;
        case 6:
            // The ids are listed in the order the lines appear.
            for (std::uint32_t id : {2102u, 2103u, 2104u, 2088u, 2100u, 2101u}) texts.emplace_back(gt(id), engine::render::WHITE);
            break;
        case 7:
            for (std::uint32_t id : {2071u, 2095u, 2096u}) texts.emplace_back(gt(id), engine::render::WHITE);
            break;
        default: break;
    }
    std::vector<std::pair<std::string, Color>> out;
    // Every piece of a wrapped text keeps its colour, so the red text of group 5 stays red
    // throughout.
    for (const auto& [text, colour] : texts)
        for (auto& piece : ui::balanced(text, WRAP, false)) out.emplace_back(std::move(piece), colour);
    return out;
}

}  // namespace chaos
