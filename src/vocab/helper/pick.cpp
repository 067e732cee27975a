// The helper's pick-up rules that other modules ask: which drops the settings want
// (helper::Config::wanted), which the fetching pet should fetch (vazav_wants), and the
// settings' log line (rows_line).
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/info.hpp"
#include "items/names.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace helper {

namespace {

struct Kind {
    std::uint8_t group;
    std::uint16_t index;
};
constexpr Kind JEWELS[] = {{12, 15}, {14, 13}, {14, 14}, {14, 16}, {14, 22}, {14, 31}};
// A kind added to the list must be counted here as well.
static_assert(std::size(JEWELS) == 6);

// Without white space and lower-cased, so "Jewel of  Bless" finds "jewelofbless".
std::string squeezed(std::string_view s) {
    std::string kept;
    for (std::size_t i = 0; i < s.size();) {
        // next_char moves i past one character, so the bytes from `from` to i are that whole
        // character and one of several bytes is kept unbroken.
        const std::size_t from = i;
        if (!text::is_whitespace(text::next_char(s, i))) kept.append(s.substr(from, i - from));
    }
    return text::to_lower(kept);
}

// Both ends belong to the range.
bool in(std::uint16_t i, std::uint16_t lo, std::uint16_t hi) { return i >= lo && i <= hi; }

// The pick-up choices as they came, before the player touched them.
bool untouched(const Config& c) {
    // These must stay the choices a fresh configuration starts with: as long as they match,
    // vazav_wants turns down each real item.
    return !c.pick_all && c.jewel && c.set && c.zen && c.exc && !c.extra && c.names.empty() &&
           std::ranges::all_of(c.gear, [](const Gear& g) { return g == Gear{}; });
}

}  // namespace

// The settings row that judges an item kind, or none when no row covers it. Groups 0 to 5 are
// weapons except 4/7 and 4/15, groups 6 to 11 armour and shields; from groups 12 and 13 only the
// listed indexes count. So 13/30 falls under wings, while 12/15 has no row and can only be taken
// by the jewel switch, a name or "pick all".
std::optional<Row> row_of(std::uint8_t group, std::uint16_t index) {
    if (group <= 5) {
        if (group == 4 && (index == 7 || index == 15)) return std::nullopt;
        return Row::Weapons;
    }
    if (group <= 11) return Row::ArmourShields;
    if (group == 12 && (index <= 6 || in(index, 36, 43) || index == 49 || index == 50)) return Row::Wings;
    if (group == 13 && index == 30) return Row::Wings;
    if (group == 13 && (in(index, 8, 10) || index == 12 || index == 13 || in(index, 20, 28) || in(index, 38, 42)))
        return Row::RingsPendants;
    return std::nullopt;
}

bool jewel_kind(std::uint8_t group, std::uint16_t index) {
    return std::ranges::any_of(JEWELS, [&](const Kind& k) { return k.group == group && k.index == index; });
}

// True when one of the wanted names occurs anywhere inside one of the item's three texts: its
// display name, its tooltip name or its name in the item table. Both sides are squeezed, so case
// and spacing do not matter.
bool names_match(std::span<const std::string> names, const items::Item& item) {
    std::optional<std::array<std::string, 3>> texts;
    for (const std::string& n : names) {
        const std::string wanted = squeezed(n);
        // An empty string is found in every text, so a blank entry would match all items.
        if (wanted.empty()) continue;
        // The item's texts are built at the first usable name and kept for the rest of the loop; a
        // list of blanks costs no lookup.
        if (!texts) {
            const auto info = item_info::info(item.group, item.number);
            texts = std::array{squeezed(items::display(item).first), squeezed(tooltip::name_text(item)),
                               squeezed(info ? info->name : std::string_view{})};
        }
        if (std::ranges::any_of(*texts, [&](const std::string& t) { return t.find(wanted) != std::string::npos; }))
            return true;
    }
    return false;
}

// No item stands for zen. The switches only add: with jewel off, a jewel is still taken if a name
// matches it.
bool Config::wanted(const std::optional<items::Item>& item) const {
    if (pick_all) return true;
    if (!item) return zen;
    const bool named = extra && names_match(names, *item);
    if (jewel && jewel_kind(item->group, item->number)) return true;
    if (set && is_ancient(*item)) return true;
    // Only the low six bits of excellent count; a value of 0x40 alone is not enough.
    if (named || (exc && (item->excellent & 0x3F))) return true;
    return row_takes(*this, *item);
}

// The row's level is a minimum and its ticked properties are all required. With a row at +9 and
// luck, a +9 item with luck passes, while a +8 one or one without luck does not.
bool row_takes(const Config& c, const items::Item& item) {
    const auto row = row_of(item.group, item.number);
    if (!row) return false;
    const Gear& g = c.gear[std::size_t(*row)];
    if (!g.on || item.level < g.level || (g.skill && !item.skill) || (g.luck && !item.luck)) return false;
    return !g.option || item.option != 0;
}

std::string_view row_key(Row row) {
    constexpr std::string_view KEYS[] = {"helper.weapons", "helper.armour_shields", "helper.wings", "helper.rings_pendants"};
    // The assertion catches a missing key but not a wrong order: the keys must follow the order of
    // Row, which also indexes Config::gear.
    static_assert(std::size(KEYS) == ROWS);
    return KEYS[std::size_t(row)];
}

std::string rows_line(const Config& c) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < ROWS; ++i) {
        const Gear& g = c.gear[i];
        if (!g.on) continue;
        rows.push_back(fmt::format("{} +{}{}{}{}", i18n::tr(row_key(Row(i))), g.level, g.skill ? " skill" : "",
                                   g.luck ? " luck" : "", g.option ? " option" : ""));
    }
    return fmt::format("pick all {}, jewel {} ancient {} exc {} zen {}, named {} {}, rows [{}]", c.pick_all, c.jewel, c.set,
                       c.exc, c.zen, c.extra, text::debug(c.names), fmt::join(rows, ", "));
}

bool Config::vazav_wants(const std::optional<items::Item>& item) const {
    // Zen is answered before the settings are looked at, so the pet fetches it even with the zen
    // switch off.
    if (!item) return true;
    if (untouched(*this)) return false;
    return wanted(item);
}

bool is_ancient(const items::Item& i) { return i.ancient != 0 || i.ancient_bonus != 0; }

bool precious(const std::optional<items::Item>& item) {
    return item && (jewel_kind(item->group, item->number) || (item->excellent & 0x3F) || is_ancient(*item));
}

// Being wanted is not enough: the item must also be precious or match a name. With "pick all" on,
// a plain item is wanted but not raced for.
bool Config::worth_racing(const std::optional<items::Item>& item) const {
    if (!item || !wanted(item)) return false;
    return precious(item) || (extra && names_match(names, *item));
}

// Without the pet the settings play no part, and what is precious decides alone.
bool races(const Config& c, bool vazav, const std::optional<items::Item>& item) {
    return vazav ? c.worth_racing(item) : precious(item);
}

}  // namespace helper
