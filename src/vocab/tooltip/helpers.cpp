// The item tooltip's line helpers: the name text and colour, price lines, requirement lines,
// class lines and the class table.
#include <algorithm>

#include "engine/base/num.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/price.hpp"
#include "items/names.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace tooltip {
namespace {

using num::in;

// Global texts of each class position's name at tiers 1, 2 and 3; 0: no name at that tier.
constexpr std::array<std::array<std::uint32_t, 3>, CLASS_POSITIONS> CLASS_TEXTS = {{
    {20, 25, 1669},   // 0
    {21, 26, 1668},   // 1
    {22, 27, 1670},   // 2
    {23, 0, 1671},    // 3
    {24, 0, 1672},    // 4
    {1687, 1688, 1689},  // 5
    {3150, 0, 3151},  // 6
}};

// Kinds whose name is their title alone, whatever their excellent bits or level names.
bool plain_name(std::uint8_t g, std::uint16_t n) {
    // in() includes both ends, so 12/0 to 12/6 and 12/136 to 12/143 all match. Groups other than
    // 12, 13 and 14 give false, which leaves the choice to the other tests in name_text.
    switch (g) {
        case 12:
            return in(n, 0, 6) || n == 11 || in(n, 30, 34) || in(n, 36, 43) || n == 49 || n == 50 ||
                   in(n, 136, 143);
        case 13:
            return n == 7 || n == 10 || n == 11 || n == 14 || n == 15 || n == 19 || n == 20 || in(n, 30, 38);
        case 14:
            return n == 7 || n == 11 || n == 21 || in(n, 23, 26) || n == 28 || n == 29 || in(n, 32, 34) ||
                   in(n, 41, 44);
        default:
            return false;
    }
}

// Tests the highest limit first, so an amount stops at its own band: 100'000 is Green, 99'999
// stays White. Applied to Zen prices only.
LineColor by_amount(std::uint32_t amount) {
    if (amount >= 10'000'000) return LineColor::Red;
    if (amount >= 1'000'000) return LineColor::Gold;
    if (amount >= 100'000) return LineColor::Green;
    return LineColor::White;
}

// Stops a negative item value from wrapping to a huge number when price_lines casts it to an
// unsigned type.
std::int64_t at_least_zero(std::int64_t v) { return std::max<std::int64_t>(v, 0); }

}  // namespace

bool divine(std::uint8_t group, std::uint16_t index) {
    return (group == 0 && index == 19) || (group == 2 && index == 13) || (group == 4 && index == 18) ||
           (group == 5 && (index == 10 || index == 36));
}

bool excellent_flag(const items::Item& item) {
    return (item.excellent & 0x3F) != 0 && !item_info::wing_like(item.group, item.number);
}

// Both bounds are tested before the table is read. Tier counts from 1, so position 1 at tier 2
// reads column 1 and gives 26; position 3 at tier 2 gives 0, which class_lines takes as "no name".
std::uint32_t class_text(std::uint32_t position, std::uint8_t tier) {
    if (position >= CLASS_POSITIONS || tier < 1 || tier > 3) return 0;
    return CLASS_TEXTS[position][tier - 1];
}

std::string name_text(const items::Item& item) {
    std::string title = items::title(item).first;
    const auto def = item_info::info(item.group, item.number);
    // A kind without a definition passes an empty name here, so the null pointer is never read.
    const bool named_level = items::level_name(item, def ? def->name : std::string_view{}).has_value();
    if (divine(item.group, item.number) || plain_name(item.group, item.number) || named_level || item.excellent == 0)
        return title;
    return gt(620) + " " + title;
}

LineColor name_color(const items::Item& item, std::size_t specials, const cashshop::Kinds* shop) {
    const std::uint8_t g = item.group;
    const std::uint16_t n = item.number;
    const std::uint8_t level = item.level;
    // The first match returns, so order is priority: a kind in the shop list is Orange even if it
    // is a divine weapon. A null list skips the test.
    if (shop && shop->has(g, n)) return LineColor::Orange;
    if (divine(g, n)) return LineColor::Magenta;
    if (g == 12 && (n == 15 || n == 30 || n == 31 || in(n, 136, 143))) return LineColor::Gold;
    if ((g == 12 && (in(n, 3, 6) || in(n, 36, 40) || n == 42 || n == 43 || n == 49 || n == 50)) || (g == 13 && n == 30)) {
        // These kinds ignore the ancient and excellent marks: from level 7 they are Gold, and
        // below that the count of specials alone decides.
        if (level > 6) return LineColor::Gold;
        return specials > 0 ? LineColor::Blue : LineColor::White;
    }
    if ((g == 13 && (n == 16 || n == 17 || n == 52 || n == 53)) ||
        (g == 14 && (n == 13 || n == 14 || in(n, 16, 19) || in(n, 21, 26) || n == 28 || n == 31 || in(n, 41, 44))))
        return LineColor::Gold;
    LineColor c = LineColor::White;
    // One step of this ladder applies. A level 9 item with a special block is Green when it has
    // excellent bits and Gold when it has none; an ancient item is GreenOnBlue either way.
    if (item.ancient != 0) c = LineColor::GreenOnBlue;
    else if (specials > 0 && item.excellent != 0) c = LineColor::Green;
    else if (level > 6) c = LineColor::Gold;
    else if (specials > 0) c = LineColor::Blue;
    // Runs last so that it overrides the ladder: 13/32 to 13/36 stay White even at level 9.
    if (g == 13) {
        if (n == 14 || n == 15 || n == 19 || n == 20 || n == 38) c = LineColor::Gold;
        else if (n == 37) c = LineColor::Blue;
        else if (in(n, 32, 36)) c = LineColor::White;
    }
    return c;
}

Lines price_lines(const items::Item& item, const TipPrice& price, LineColor name_color) {
    const std::uint8_t g = item.group;
    const std::uint16_t n = item.number;
    if ((g == 13 && n == 20 && (item.level == 1 || item.level == 2)) ||
        (g == 14 && (n == 11 || n == 21 || in(n, 23, 26))) || price.kind < 0)
        return {};
    Line line;
    if (price.kind == TipPrice::ValueWithTax || price.kind == TipPrice::PriceWithTax) {
        const std::uint64_t base = price.kind == TipPrice::ValueWithTax
                                       ? static_cast<std::uint64_t>(at_least_zero(item_info::value(item, item_info::VALUE_BUY)))
                                       : price.a;
        // price.b is a percentage here. The whole-number division drops the fraction: a base of
        // 150 at 3 percent adds 4 and shows 154.
        const std::uint64_t taxed = base + base * price.b / 100;
        line = {fmt(1620, gold(taxed), gold(base)), false, name_color};
    } else if (price.kind == TipPrice::SellValue) {
        const auto v = static_cast<std::uint64_t>(at_least_zero(item_info::value(item, item_info::VALUE_SELL)));
        // price.a only switches the cap on and price.b is the cap. A value of 5000 with a cap of
        // 3000 shows 3000, but shows 5000 when price.a is 0.
        const std::uint64_t shown = price.a != 0 && price.b < v ? price.b : v;
        line = {fmt(63, gold(shown)), false, name_color};
    } else {
        // In this case price.b is a currency code, and the colour comes from the currency and
        // amount instead of name_color.
        const Currency c = Currency::of_byte(price.b);
        line = {fmt(63, c.amount(price.a)), true, c.kind != Currency::Zen ? LineColor::Gold : by_amount(price.a)};
    }
    return {std::move(line), Line::blank()};
}

void need(Lines& lines, std::uint32_t text_id, std::uint16_t required, std::uint16_t reduction, std::uint16_t hero) {
    if (required == 0) return;
    // The test keeps the unsigned subtraction from wrapping. With 100 required and a reduction of
    // 30, n is 70; a hero with 50 then gets 70 and a shortfall of 20, both Red.
    const std::uint16_t n = reduction > required ? 0 : static_cast<std::uint16_t>(required - reduction);
    if (hero < n) {
        lines.push_back({fmt(text_id, n), false, LineColor::Red});
        lines.push_back({fmt(74, n - hero), false, LineColor::Red});
        return;
    }
    lines.push_back({fmt(text_id, n), false, reduction != 0 ? LineColor::Gold : LineColor::White});
}

Lines class_lines(const item_info::Info& def, bool class_known, std::uint32_t position, std::uint8_t tier,
                  std::span<const std::string> switches) {
    const bool later = std::ranges::any_of(switches, [](const std::string& s) { return s == "all" || s == "later"; });
    const std::uint8_t count = later ? 7 : 5;
    bool all_one = true;
    // A single column that is not 1 is enough to list the classes.
    for (std::uint8_t i = 0; i < count; ++i) all_one = all_one && item_info::class_column(def, i) == 1;
    Lines out;
    if (all_one) return out;
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::uint8_t e = item_info::class_column(def, i);
        // The column holds the lowest tier that may use the item, so values outside 1 to 3 give
        // that class no line.
        if (e < 1 || e > 3) continue;
        const std::uint32_t name = class_text(i, e);
        if (name == 0) continue;
        // A column of 2 is White for a hero of that position at tier 2 or 3 and WhiteOnRed at tier
        // 1. With class_known false, every line is WhiteOnRed.
        const bool usable = class_known && i == position && tier >= e;
        out.push_back({fmt(61, gt(name)), false, usable ? LineColor::White : LineColor::WhiteOnRed});
    }
    return out;
}

}  // namespace tooltip
