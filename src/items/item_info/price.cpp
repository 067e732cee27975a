// Item prices and repair costs: the fixed price list, the cube and generic formulas, the rises
// for skill, option, luck and excellent options, the cap, wear and the coin steps.
#include "items/item_info/price.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "engine/base/num.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/info.hpp"

namespace item_info {
namespace {

// [SECTION] Fixed price tables

struct FixedPrices {
    std::uint8_t group;
    // The number that prices[0] belongs to; number n is found at index n - first.
    std::uint16_t first;
    const std::int64_t* prices;
    // Kept beside the pointer because the array's length is lost once it decays to one.
    std::size_t count;
};

constexpr std::int64_t ORBS_7_14[] = {29000, 800, 3000, 7000, 150, 150000, 10000, 43000};
constexpr std::int64_t ORBS_16_19[] = {51000, 72000, 195000, 85000};
constexpr std::int64_t SCROLLS_21_24[] = {115000, 375000, 220000, 295000};
constexpr std::int64_t SCROLL_35[] = {300000};
constexpr std::int64_t CRYSTALS_44_48[] = {380000, 380000, 250000, 380000, 380000};
constexpr std::int64_t BOOKS_0_12[] = {17000, 11000, 3000,  300,   21000, 5000,  14000,
                                       25000, 35000, 60000, 1150, 100000, 175000};
constexpr std::int64_t BOOKS_13_24[] = {265000, 245000, 135000, 345000, 315000, 410000,
                                        175000, 100000, 315000, 245000, 265000, 135000};
constexpr std::int64_t BOOKS_26_36[] = {410000, 450000, 425000, 380000, 100000, 175000,
                                        100000, 265000, 175000, 35000,  25000};
// The lengths are checked because position stands for the item number: a dropped entry would shift
// the later prices to the wrong kinds. 7 to 14 needs 14 - 7 + 1 = 8 entries.
static_assert(std::size(ORBS_7_14) == 8 && std::size(ORBS_16_19) == 4 && std::size(SCROLLS_21_24) == 4);
static_assert(std::size(CRYSTALS_44_48) == 5 && std::size(BOOKS_0_12) == 13);
static_assert(std::size(BOOKS_13_24) == 12 && std::size(BOOKS_26_36) == 11);

constexpr FixedPrices FIXED_PRICES[] = {
    {12, 7, ORBS_7_14, std::size(ORBS_7_14)},
    {12, 16, ORBS_16_19, std::size(ORBS_16_19)},
    {12, 21, SCROLLS_21_24, std::size(SCROLLS_21_24)},
    {12, 35, SCROLL_35, std::size(SCROLL_35)},
    {12, 44, CRYSTALS_44_48, std::size(CRYSTALS_44_48)},
    {15, 0, BOOKS_0_12, std::size(BOOKS_0_12)},
    {15, 13, BOOKS_13_24, std::size(BOOKS_13_24)},
    {15, 26, BOOKS_26_36, std::size(BOOKS_26_36)},
};

// Levels 0 to 15; higher levels use the last.
constexpr std::int64_t LEVEL_ADDITION[] = {0, 0, 0, 0, 0, 4, 10, 25, 45, 65, 95, 135, 185, 245, 305, 365};
// The curves hold the level at 15 before indexing, so the table must have exactly this last entry.
static_assert(std::size(LEVEL_ADDITION) == 16);

// Option levels 0 to 4, in percent.
constexpr std::int64_t OPTION_RISE[] = {0, 60, 140, 280, 560};

constexpr std::int64_t ARCHANGEL_PRICES[] = {15000, 15000, 21000, 30000, 39000, 48000, 60000, 75000, 90000};
constexpr std::int64_t DEVILS_EYE_PRICES[] = {30000, 15000, 21000, 30000, 45000, 60000, 75000, 30000};
constexpr std::int64_t DEVILS_INVITATION_PRICES[] = {120000, 60000, 84000, 120000, 180000, 240000, 300000, 180000};
constexpr std::int64_t BOLT_PRICES[] = {100, 1400, 2200, 3000};
constexpr std::int64_t ARROW_PRICES[] = {70, 1200, 2000, 2800};
static_assert(std::size(ARCHANGEL_PRICES) == 9 && std::size(DEVILS_EYE_PRICES) == 8);
static_assert(std::size(DEVILS_INVITATION_PRICES) == 8);

// Base amounts B of group-14 kinds.
std::optional<std::int64_t> potion_base(std::uint16_t n) {
    // An empty answer is meaningful: group14_price() then uses the generic curve.
    switch (n) {
        case 0: return 5;
        case 1: return 10;
        case 2: return 20;
        case 3: return 30;
        case 4: return 10;
        case 5: return 20;
        case 6: return 30;
        case 7: return 30;
        case 8: return 10;
        case 9: return 30;
        case 10: return 30;
        case 13: case 14: return 150;
        case 31: return 75;
        case 35: return 50;
        case 36: return 80;
        case 37: return 100;
        case 38: return 20;
        case 39: return 40;
        case 40: return 60;
        case 41: case 42: case 43: case 44: return 150;
        default: return std::nullopt;
    }
}

// Needs 64 bits, as it is above the 32-bit signed range. It applies to the buying price before the
// division, so the sum after dividing by 3 is at most 1000000000.
constexpr std::int64_t PRICE_CAP = 3000000000;

// [SECTION] Steps of the value

std::optional<std::int64_t> fixed_price(std::uint8_t group, std::uint16_t n) {
    // n >= first is tested before the subtraction, so the cast does not see a negative number.
    // 12/9 takes index 2 of its row, 3000; 15/25 lies between two rows and finds none.
    for (const auto& f : FIXED_PRICES)
        if (f.group == group && n >= f.first && static_cast<std::size_t>(n - f.first) < f.count) return f.prices[n - f.first];
    return std::nullopt;
}

using num::in;

std::int64_t at_level(const std::int64_t* table, std::size_t count, std::uint8_t level) {
    // Levels past the table use its last entry; count must be at least 1, or count - 1 would wrap.
    return table[std::min<std::size_t>(level, count - 1)];
}

// Percentage rise computed in double precision and cut toward zero.
std::int64_t percent(std::int64_t price, std::int64_t pct) {
    return num::saturate<std::int64_t>(static_cast<double>(price) * static_cast<double>(pct) / 100.0);
}

// Follows the same steps as max_durability(), but picks the group 5 base itself and does not
// return less than 1.
std::int64_t full_durability(const items::Item& it, const Info& def, bool excellent) {
    std::uint32_t base = def.durability;
    if (it.group == 5 && def.magic_durability != 0) base = def.magic_durability;
    std::int64_t m = std::min<std::uint32_t>(durability_steps(base, it.level) % 65536, 255);
    m += it.ancient != 0 ? 20 : excellent ? 15 : 0;
    // The lower bound matters to value() and repair_cost(), which divide by this result; a kind
    // with durability 0 would otherwise divide by zero.
    return std::clamp<std::int64_t>(m, 1, 255);
}

// Decides whether value() lowers the selling price for lost durability.
bool wears(std::uint8_t group, std::uint16_t n) {
    if (group <= 11) return true;
    if (group == 12) return !in(n, 7, 19);
    if (group == 13) return !(n == 7 || n == 11 || in(n, 15, 18) || n == 20);
    return false;
}

// Tells value() what to do with a base price: `rises` sends it through rises() first, `cap` goes
// straight to the price cap, so skill, luck and excellent bits add nothing.
enum class Next { rises, cap };
struct Base {
    std::int64_t price;
    Next next;
};

// The level-raised worth `x` priced by the generic curve; one-handed weapons and shields cost less.
std::int64_t generic_price(const items::Item& it, const Info& def, std::int64_t x) {
    // x already holds 3 per level, and the table adds the steeper part. Item level 9 at level 7
    // has x = 30 and y = 55, so the next line gives 3025 * 95 / 8 + 100 = 36021, and 28816 after
    // the one-handed cut.
    const std::int64_t y = x + LEVEL_ADDITION[std::min<std::int64_t>(it.level, 15)];
    std::int64_t p = y * y * (y + 40) / 8 + 100;
    if (it.group <= 6 && !def.two_handed) p = p * 80 / 100;
    return p;
}

// The cube formula of the worth `x`, raised by the item's option.
std::int64_t cube_price(const items::Item& it, std::int64_t x) { return (x * x * x + 100) * (1 + it.option); }

// Bolts (4/7) and arrows (4/15): by level, then by the share of the quiver left.
Base ammo_price(const items::Item& it, const Info& def) {
    // Protects the division below; such a kind is worth 0.
    if (def.durability == 0) return Base{0, Next::cap};
    const auto* table = it.number == 7 ? BOLT_PRICES : ARROW_PRICES;
    // Multiplies before dividing so a partly used quiver keeps its share: level 1 arrows with 128
    // of 255 left cost 1200 * 128 / 255 = 602.
    return Base{table[std::min<std::int64_t>(it.level, 3)] * it.durability / def.durability, Next::cap};
}

// Group 12: a few fixed prices, a steep level curve for 0-6, 36-43 and 50, else the cube.
Base group12_price(const items::Item& it, std::int64_t x) {
    const std::uint16_t n = it.number;
    const std::int64_t l = it.level;
    if (n == 15) return Base{810000, Next::cap};
    if (n == 30) return Base{(l + 1) * 90000000, Next::cap};
    if (n == 31) return Base{(l + 1) * 60000000, Next::cap};
    if (in(n, 0, 6) || in(n, 36, 43) || n == 50) {
        const std::int64_t y = x + LEVEL_ADDITION[std::min<std::int64_t>(l, 15)];
        // Unlike the generic curve this multiplies by 11 and starts from 40000000. With y = 100 it
        // gives 15400000 + 40000000 = 55400000, which rises() then works on.
        return Base{y * y * (y + 40) * 11 + 40000000, Next::rises};
    }
    return Base{cube_price(it, x), Next::cap};
}

// Group 13: prices by kind and level, else the cube.
Base group13_price(const items::Item& it, std::int64_t x) {
    const std::int64_t l = it.level;
    switch (it.number) {
        case 16: case 17: return Base{at_level(ARCHANGEL_PRICES, std::size(ARCHANGEL_PRICES), it.level), Next::cap};
        case 52: case 53: return Base{3000000, Next::cap};
        case 11: return Base{l == 1 ? 2400000 : 1000000, Next::cap};
        // Each of the three low option bits adds 300000, whichever bit it is: option 5 has two
        // set, giving 1560000.
        case 3: return Base{960000 + 300000 * std::popcount(static_cast<unsigned>(it.option & 7)), Next::cap};
        // Level 1 is an exception to the line: level 0 costs 540000, level 1 costs 150000 and
        // level 2 costs 660000.
        case 18: return Base{l == 1 ? 150000 : l * 60000 + 540000, Next::cap};
        case 20: return Base{l == 0 ? 30000 : 0, Next::cap};
        case 14: return Base{l == 1 ? 7500000 : 180000, Next::cap};
        case 31: return Base{l == 0 ? 30000000 : 15000000, Next::cap};
        case 29: return Base{5000, Next::cap};
        case 15: return Base{33000000, Next::cap};
        default: return Base{cube_price(it, x), Next::cap};
    }
}

// Group 14 kinds with a price of their own; none for the rest.
std::optional<Base> group14_listed(const items::Item& it) {
    const std::uint16_t n = it.number;
    const std::int64_t l = it.level;
    const std::int64_t d = it.durability;
    if (in(n, 23, 26) || in(n, 65, 68)) return Base{9000, Next::cap};
    switch (n) {
        case 17: case 18: return Base{at_level(DEVILS_EYE_PRICES, std::size(DEVILS_EYE_PRICES), it.level), Next::cap};
        case 19: return Base{at_level(DEVILS_INVITATION_PRICES, std::size(DEVILS_INVITATION_PRICES), it.level), Next::cap};
        case 22: return Base{36000000, Next::cap};
        case 31: return Base{60000000, Next::cap};
        case 16: return Base{45000000, Next::cap};
        case 28: return Base{600000, Next::cap};
        case 10: return Base{750, Next::cap};
        case 14: return Base{6000000, Next::cap};
        case 13: return Base{9000000, Next::cap};
        // Here and in the cases below that use d, the price grows in proportion to durability, so
        // a durability of 0 is worth 0.
        case 7: return Base{d * (l == 0 ? 900000 : 450000), Next::cap};
        case 21: return Base{l == 3 ? d * 3900 : 9000, Next::cap};
        case 29: return Base{d * 30000, Next::cap};
        case 35: return Base{d * 2000, Next::cap};
        case 36: return Base{d * 4000, Next::cap};
        case 37: return Base{d * 6000, Next::cap};
        case 38: return Base{d * 2500, Next::cap};
        case 39: return Base{d * 5000, Next::cap};
        case 40: return Base{d * 7500, Next::cap};
        default: break;
    }
    // Other levels of 14/9 are left to the potion formula in group14_price().
    if (n == 9 && l == 1) return Base{1000, Next::cap};
    return std::nullopt;
}

// Group 14: potions and the rest. Potions up to 8 are priced whole by their own formula: their
// value goes to `returned` and none comes back.
std::optional<Base> group14_price(const items::Item& it, const Info& def, std::int64_t x, std::uint8_t mode,
                                  std::int64_t& returned) {
    // Must run before the potion formula, because several numbers appear in both and the listed
    // price has to win.
    if (auto listed = group14_listed(it)) return listed;
    const std::uint16_t n = it.number;
    auto b = potion_base(n);
    if (!b) return Base{generic_price(it, def, x), Next::rises};
    // Integer division drops the rest: a base of 10 gives 1000 / 12 = 83.
    const std::int64_t p = (n == 3 || n == 6) ? 750 : 10 * *b * *b / 12;
    if (n > 8) return Base{p, Next::cap};
    // Each level doubles the price, with the shift held at 15. 14/1 at level 2 with durability 3
    // gives 332 / 10 = 33, then 33 * 3 * 10 = 990.
    const std::int64_t q = ((p << std::min<std::int64_t>(it.level, 15)) / 10) * it.durability * 10;
    // Dividing by 30 and multiplying by 10 takes a third and leaves a multiple of 10: 990 becomes
    // 330.
    returned = mode == VALUE_BUY ? q : q / 30 * 10;
    return std::nullopt;
}

// The base price before the rises and the cap; nothing means "return `returned` as it is"
// (the potion formula).
std::optional<Base> base_price(const items::Item& it, const Info& def, std::int64_t x, std::uint8_t mode,
                               std::int64_t& returned) {
    // Must precede the generic return at the end, which would otherwise price ammunition as an
    // ordinary group 4 item.
    if (it.group == 4 && (it.number == 7 || it.number == 15)) return ammo_price(it, def);
    if (it.group == 12) return group12_price(it, x);
    if (it.group == 13) return group13_price(it, x);
    if (it.group == 14) return group14_price(it, def, x, mode, returned);
    if (it.group == 15) return Base{cube_price(it, x), Next::cap};
    return Base{generic_price(it, def, x), Next::rises};
}

// Each step works on the price already raised by the one before, so the rises multiply. A base of
// 1000 becomes 2500 with skill, 4000 with option 1 and 5000 with luck.
std::int64_t rises(std::int64_t price, const items::Item& it, const Info& def, bool excellent) {
    const auto s = def.skill;
    if (it.skill && s != 66 && s != 223 && s != 224 && s != 225) price += percent(price, 150);
    // The range test also guards the table index; an option above 4 adds nothing.
    if (it.option >= 1 && it.option <= 4) price += percent(price, OPTION_RISE[it.option]);
    if (it.luck) price += percent(price, 25);
    // Each set bit among the low six doubles the price when `excellent` is true, so two bits turn
    // 5000 into 20000. For wing-like kinds the flag is false and a bit adds 25 percent.
    for (int bit = 0; bit < 6; ++bit)
        if (it.excellent & (1u << bit)) price += percent(price, excellent ? 100 : 25);
    return price;
}

}  // namespace

std::int64_t coin_round(std::int64_t a) {
    // Cuts downward: 1234 becomes 1200, 567 becomes 560 and 99 stays.
    if (a >= 1000) return a / 100 * 100;
    if (a >= 100) return a / 10 * 10;
    return a;
}

std::int64_t value(const items::Item& it, std::uint8_t mode) {
    // Comes before the definition look-up, so these kinds have a price regardless of level,
    // options and wear. Selling 12/8 gives 800 / 3 = 266, cut to 260.
    if (auto fixed = fixed_price(it.group, it.number)) return coin_round(mode != VALUE_BUY ? *fixed / 3 : *fixed);
    const auto def = info(it.group, it.number);
    if (!def) return 0;

    const bool excellent = (it.excellent & 0x3F) != 0 && !wing_like(it.group, it.number);
    // Being ancient adds nothing to the worth, unlike in needs().
    const std::int64_t x = std::int64_t{def->item_level} + 3 * std::int64_t{it.level} + (excellent ? 25 : 0);

    std::int64_t returned = 0;
    auto base = base_price(it, *def, x, mode, returned);
    // An empty base means the potion formula has finished the price for this mode, so the cap, the
    // third and the rounding below must not touch it.
    if (!base) return returned;
    std::int64_t price = base->price;
    if (base->next == Next::rises) price = rises(price, it, *def, excellent);

    price = std::min(price, PRICE_CAP);
    // Rounds before the division as well as at the end, so the two modes can differ: 1250 gives
    // 1200 / 3 = 400 here but 416, then 410, for a sale.
    if (mode == VALUE_THIRD) price = coin_round(price);
    if (mode != VALUE_BUY) price /= 3;

    // Replaces the price worked out so far. It stands after the division by 3, so these amounts
    // are the same in every mode, and it returns before the wear cut.
    if (it.group == 13) {
        const std::int64_t d = it.durability;
        switch (it.number) {
            case 32: return coin_round(d * 50);
            case 33: return coin_round(d * 100);
            case 34: return coin_round(d * 1000);
            case 35: return coin_round(d * 10000);
            case 36: return 30000;
            case 37: return 50000;
            default: break;
        }
    }

    // VALUE_THIRD skips the cut, so repair_cost() starts from a worth that wear has not lowered.
    if (mode == VALUE_SELL && wears(it.group, it.number)) {
        const float m = static_cast<float>(full_durability(it, *def, excellent));
        // At most 60 percent is lost, at durability 0. A price of 1000 at half durability loses
        // 300 and sells for 700.
        const float cut = static_cast<float>(price) * 0.6f * (1.0f - static_cast<float>(it.durability) / m);
        // An item at or above its full durability is sold at the full third, never above it.
        if (cut > 0.0f) price -= num::saturate<std::int64_t>(cut);
    }
    return coin_round(price);
}

std::int64_t repair_cost(const items::Item& it, bool surcharge) {
    const auto def = info(it.group, it.number);
    if (!def) return 0;
    const bool excellent = (it.excellent & 0x3F) != 0 && it.group != 12;
    const bool pet = it.group == 13 && (it.number == 4 || it.number == 5);
    // These two numbers are measured against 255 whatever their definition says.
    const std::int64_t m = pet ? 255 : full_durability(it, *def, excellent);
    const double ratio = 1.0 - static_cast<double>(it.durability) / static_cast<double>(m);
    // An item at or above full durability costs nothing, and the negative ratio of one above it
    // goes no further.
    if (ratio <= 0.0) return 0;

    // The worth is limited before the roots, which bounds the repair cost of the dearest items.
    const double v = static_cast<double>(std::min<std::int64_t>(value(it, VALUE_THIRD), 400000000));
    const double s = std::sqrt(v);
    // Amounts to 3 times the worth to the power 3/4, scaled by the share lost. A worth of 10000 at
    // half durability gives 0.5 * 300 * 10 + 1 = 1501; the 1 keeps slight wear from costing 0.
    std::int64_t c = num::saturate<std::int64_t>(ratio * (s * 3.0) * std::sqrt(s)) + 1;
    // Full wear costs extra: with the same worth, 3001 becomes 4201, or 6002 for the two pet
    // numbers.
    if (it.durability == 0) c = pet ? c * 2 : num::saturate<std::int64_t>(static_cast<double>(c) * 1.4);
    // Applied after the full-wear rise, so the two multiply, and before the one rounding at the
    // end.
    if (surcharge) c = num::saturate<std::int64_t>(static_cast<double>(c) * 2.5);
    return coin_round(c);
}

}  // namespace item_info
