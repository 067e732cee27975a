// Item names, named variants by level, titles, title colours and the log-line form.
#include "items/names.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "items/item_info/info.hpp"
#include "items/item_info/sets.hpp"
#include "items/texts.hpp"

namespace items {
namespace {

using num::in;

// Builds an item's name, title and colour in layers. name() starts from the definition's name,
// lets level_name() replace it with a variant, and otherwise may put the ancient set name in
// front. title() adds the level and picks the colour, and display() appends the option words.
// Variants travel as optionals, where an empty one means that the plainer form is used. Texts are
// read through texts() on each call, so results follow the provider installed at that moment.
struct ColorRange {
    std::uint8_t group;
    std::uint16_t first, last;
    Color color;
};

// Both ends of a range belong to it, so a single kind has equal ends: {12, 15, 15, GOLD} covers
// only number 15. fixed_color() takes the first match; the ranges do not overlap, so their order
// does not matter.
constexpr ColorRange FIXED_COLORS[] = {
    {12, 15, 15, GOLD},    {12, 30, 31, GOLD},    {12, 136, 143, GOLD},  {13, 14, 15, GOLD},
    {13, 31, 31, GOLD},    {13, 49, 51, GOLD},    {14, 11, 11, GOLD},    {14, 13, 14, GOLD},
    {14, 16, 19, GOLD},    {14, 22, 22, GOLD},    {14, 28, 29, GOLD},    {14, 31, 31, GOLD},
    {14, 41, 44, GOLD},    {14, 101, 109, GOLD},  {14, 111, 111, GOLD},  {12, 35, 35, WHITE},
    {12, 48, 48, WHITE},   {12, 130, 135, ORANGE}, {13, 64, 65, ORANGE}, {13, 67, 68, ORANGE},
    {13, 76, 76, ORANGE},  {13, 80, 80, ORANGE},  {13, 106, 106, ORANGE}, {13, 122, 123, ORANGE},
    {13, 125, 125, ORANGE}, {14, 45, 50, ORANGE}, {14, 84, 87, ORANGE},  {14, 90, 90, ORANGE},
};

// Compared with the whole word and case-sensitively, so entries must be lower case.
constexpr std::string_view SMALL_WORDS[] = {"a", "of", "to", "in", "on", "the", "and", "for", "with"};

// Kinds whose title never shows the level.
bool hides_level(std::uint8_t g, std::uint16_t n) {
    // Needed besides the level_name() test in title(), because some of these kinds have no variant
    // at some levels. Group 14 number 11 at level 4 keeps its base name, and without this list it
    // would gain " +4".
    if (g == 12) return n == 11;
    if (g == 13) return n == 7 || n == 10 || n == 11 || n == 14 || n == 15 || n == 19 || n == 20 || n == 31;
    if (g == 14) return n == 7 || n == 11 || n == 21 || n == 23 || n == 24 || n == 25 || n == 26;
    return false;
}

// Kinds whose excellent bits are not excellent options for the colour.
bool takes_excellent_color(std::uint8_t g, std::uint16_t n) {
    // These kinds skip only the EXCELLENT colour; title() still goes on to choose one by level.
    // Group 13 number 37 is here because name() reads its excellent bits to pick a word.
    if (g == 12) return !(in(n, 3, 6) || in(n, 36, 43) || n == 49 || n == 50);
    if (g == 13) return !(n == 30 || n == 37);
    return true;
}

// title() asks this after the ancient set and before the excellent bits, so a listed item with
// excellent bits still gets DIVINE.
bool divine(std::uint8_t g, std::uint16_t n) {
    return (g == 0 && n == 19) || (g == 2 && n == 13) || (g == 4 && n == 18) || (g == 5 && n == 10);
}

// Title of global text n; nothing when the text is missing, so the item keeps its base name.
std::optional<std::string> titled(std::uint32_t id) {
    // The built-in provider returns an empty string for each id, so variants made from global
    // texts appear only with a provider that knows them.
    auto t = texts().global(id);
    if (t.empty()) return std::nullopt;
    return title_case(t);
}

std::string days(std::uint8_t level) {
    // The level is an index into the day counts, capped at 3 to stay inside the array: level 0
    // gives 1 day, level 2 gives 7, and level 3 or more gives 30.
    constexpr std::int64_t DAYS[] = {1, 3, 7, 30};
    return texts().plural("items.days", DAYS[std::min<std::uint8_t>(level, 3)]);
}

std::optional<std::string> by_days(std::string_view key, std::uint8_t level) {
    return fill(texts().tr(key), "l", days(level));
}

// Both halves must be present. If either is missing the result is empty, so the caller keeps the
// base name and no half-built name is shown.
std::optional<std::string> pair_text(const std::string& a, const std::optional<std::string>& b) {
    if (a.empty() || !b) return std::nullopt;
    return fmt::format("{} {}", a, *b);
}

std::optional<std::string> group13(const Item& it, std::string_view base) {
    const std::uint8_t l = it.level;
    switch (it.number) {
        case 7:
            if (l <= 1) return titled(l == 0 ? 1460 : 1461);
            return std::nullopt;
        case 10: {
            constexpr std::uint16_t MONSTERS[] = {2, 7, 14, 8, 9, 41};
            // This check must come before the array read, since the table has entries for levels 0
            // to 5 only. Level 2 reads monster 14 and joins its name with the title of text 103.
            if (l > 5) return std::nullopt;
            return pair_text(texts().monster_name(MONSTERS[l]), titled(103));
        }
        case 11:
            if (l <= 1) return titled(l == 0 ? 1416 : 1462);
            return std::nullopt;
        case 14:
            if (l == 1) return titled(1235);
            return std::nullopt;
        case 15: {
            constexpr std::uint32_t FRUITS[] = {168, 169, 167, 166, 1900};
            // Guards the five-entry table below: level 4 reads text 1900, and a higher level keeps
            // the base name.
            if (l > 4) return std::nullopt;
            auto t = titled(FRUITS[l]);
            if (!t) return std::nullopt;
            return fmt::format("{} {}", text::trim(*t), base);
        }
        case 19: return titled(809);
        case 20:
            if (l == 1 || l == 2) return titled(922);
            if (l == 3) return titled(929);
            return std::nullopt;
        case 31: {
            if (l > 1) return std::nullopt;
            auto t = titled(l == 0 ? 1187 : 1214);
            if (!t) return std::nullopt;
            // The base comes first here, while number 15 above puts the level's text before it.
            return fmt::format("{} of {}", base, *t);
        }
        case 44: return by_days("items.golden_member_l", l);
        case 80: return texts().tr("items.vazav");
        case 125: return by_days("items.lucky_clover_l", l);
        case 145: return by_days("items.golden_cowbell_l", l);
        default: return std::nullopt;
    }
}

std::optional<std::string> group14(const Item& it, std::string_view base) {
    const std::uint8_t l = it.level;
    const std::uint16_t n = it.number;
    // Tested ahead of the switch because the whole range shares one form: the base name with the
    // duration in brackets, such as "(7 days)" at level 2.
    if (in(n, 72, 77)) return fmt::format("{} ({})", base, days(l));
    switch (n) {
        case 7:
            if (l <= 1) return titled(l == 0 ? 1413 : 1414);
            return std::nullopt;
        case 9:
            if (l == 1) return titled(108);
            return std::nullopt;
        case 11: {
            switch (l) {
                case 1: return titled(105);
                case 2: return titled(106);
                case 3: return titled(107);
                case 5: return titled(109);
                case 6: return titled(110);
                case 7: return titled(111);
                case 13: return titled(117);
                default: break;
            }
            if (in(l, 8, 12)) {
                auto t = titled(115);
                if (!t) return std::nullopt;
                // Levels 8 to 12 are shown as +1 to +5, so level 9 ends in "+2".
                return fmt::format("{} +{}", *t, l - 7);
            }
            return std::nullopt;
        }
        case 21:
            if (l == 1) return titled(810);
            if (l == 2) return titled(1098);
            if (l == 3) return titled(1290);
            return std::nullopt;
        case 23:
            if (l == 1) return titled(906);
            return std::nullopt;
        case 24:
            if (l == 1) return titled(907);
            return std::nullopt;
        case 53: return texts().tr("items.charm_of_luck");
        case 170: return texts().tr("items.stat_reset");
        case 171: return by_days("items.scroll_of_taunt_l", l);
        case 172: return texts().tr("items.pk_clear_scroll");
        default: return std::nullopt;
    }
}

std::optional<std::string> set_name(const Item& it, const item_info::Sets& sets) {
    const auto s = item_info::set_of(sets, it);
    if (!s) return std::nullopt;
    return sets.sets[*s].name;
}

// The order of the tests decides. Level 7 and up is GOLD whatever the options; below that, skill,
// luck or an option gives LIGHT_BLUE, as levels 5 and 6 do by themselves. A plain item is GREY at
// level 0, PALE at 1 and 2, and LOW_ORANGE at 3 and 4.
Color level_color(const Item& it) {
    if (it.level >= 7) return GOLD;
    if (it.skill || it.luck || it.option > 0 || it.level == 5 || it.level == 6) return LIGHT_BLUE;
    if (it.level == 0) return GREY;
    if (it.level <= 2) return PALE;
    return LOW_ORANGE;
}

}  // namespace

std::optional<Color> fixed_color(std::uint8_t group, std::uint16_t number) {
    for (const auto& c : FIXED_COLORS)
        if (c.group == group && in(number, c.first, c.last)) return c.color;
    return std::nullopt;
}

std::string title_case(std::string_view s) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t piece = 0;; ++piece) {
        const auto end = s.find(' ', start);
        const auto word = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (piece > 0) out.push_back(' ');
        // The first word is never treated as small, so "the ring of fire" becomes "The Ring of
        // Fire".
        const bool small = piece > 0 && std::find(std::begin(SMALL_WORDS), std::end(SMALL_WORDS), word) !=
                                            std::end(SMALL_WORDS);
        // Two spaces in a row yield an empty word; it is appended as it is, and the space pushed
        // before each later piece keeps the run's length.
        if (small || word.empty()) {
            out.append(word);
        } else {
            const auto first = text::cut_chars(word, 1);
            out += text::to_upper(first);
            // The tail starts after first.size() bytes, not after one, so a first character of
            // several bytes is not split. The tail's own case is left alone.
            out.append(word.substr(first.size()));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::optional<std::string> level_name(const Item& it, std::string_view base) {
    if (it.group == 12 && it.number == 11) {
        // Level 2 gives skill 32 and level 9 gives skill 29. Level 8 and levels above 9 give id 0,
        // and an empty skill name then leaves the item its base name.
        const std::uint16_t skill = it.level <= 7 ? 30 + it.level : it.level == 9 ? 29 : 0;
        return pair_text(texts().skill_name(skill), titled(102));
    }
    if (it.group == 13) return group13(it, base);
    if (it.group == 14) return group14(it, base);
    return std::nullopt;
}

std::string name(const Item& it, const item_info::Sets& sets) {
    const auto def = item_info::info(it.group, it.number);
    // A kind without a definition still gets a readable name, such as "Item 3/99".
    const std::string base = def ? std::string(def->name) : fmt::format("Item {}/{}", it.group, it.number);
    // A variant replaces the whole name, so the set prefix below is not added to it.
    if (auto v = level_name(it, base)) return *v;
    if (it.group == 13 && it.number == 37) {
        // Only the low six bits count, and exactly one of the values 1, 2 or 4 selects a word. A
        // mix such as 3 gives id 0 and falls through to the set check.
        const std::uint8_t bits = it.excellent & 0x3F;
        const std::uint32_t id = bits == 1 ? 1863 : bits == 2 ? 1864 : bits == 4 ? 1866 : 0;
        if (id != 0)
            if (auto colour = texts().global(id); !colour.empty()) return fmt::format("{} {}", base, colour);
    }
    if (auto set = set_name(it, sets)) return fmt::format("{} {}", *set, base);
    return base;
}

std::string name(const Item& it) { return name(it, item_info::set()); }

std::pair<std::string, Color> title(const Item& it, const item_info::Sets& sets) {
    std::string t = name(it, sets);
    // Only the presence of a variant matters here, so an empty base will do. Group 13 number 44 at
    // level 2 already shows its days and gets no " +2".
    if (it.level > 0 && !level_name(it, "") && !hides_level(it.group, it.number)) t += fmt::format(" +{}", it.level);

    // Colour priority runs from here down: fixed colour, ancient set, DIVINE, EXCELLENT, then
    // level. Moving a test changes the colour of items that meet several of them.
    if (auto fixed = fixed_color(it.group, it.number)) return {std::move(t), *fixed};
    const bool excellent = (it.excellent & 0x3F) != 0 && takes_excellent_color(it.group, it.number);
    if (item_info::set_of(sets, it)) return {std::move(t), ANCIENT_GREEN};
    const bool weapon = it.group == 0 || it.group == 2 || it.group == 4 || it.group == 5;
    if (weapon && divine(it.group, it.number)) return {std::move(t), DIVINE};
    if (excellent) return {std::move(t), EXCELLENT};
    return {std::move(t), level_color(it)};
}

std::pair<std::string, Color> title(const Item& it) { return title(it, item_info::set()); }

std::pair<std::string, Color> display(const Item& it) {
    auto t = title(it);
    // Asked again because title() returns a colour without telling whether it was a fixed one.
    if (fixed_color(it.group, it.number)) return t;
    if (it.skill) t.first += " +Skill";
    if (it.option != 0) t.first += " +Option";
    if (it.luck) t.first += " +Luck";
    return t;
}

}  // namespace items
