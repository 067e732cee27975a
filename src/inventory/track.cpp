// The potion rules: when a potion may be drunk, the PvP cool-down bars, the quick boxes that
// fire and what may be set on a quick key (the tracking of server events: inventory/intake.cpp).
#include "inventory/track.hpp"

#include <algorithm>
#include <vector>

#include "items/seasons/seasons.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/windows/grids.hpp"

namespace inventory {

// [SECTION] Potions

bool Drinks::allow(Drinks& d, const Inventory& inv, std::uint8_t slot, const hud::Stats& stats, float min_gap) {
    const auto it = inv.items.find(slot);
    if (it == inv.items.end()) return true;
    // A maximum of 0 does not block the drink, so potions still work while the stats are empty.
    auto below = [](std::uint32_t now, std::uint32_t max) { return max == 0 || now < max; };
    if (is_healing(it->second)) {
        if (d.pvp_left > 0 || d.mana.since < 0.5f || d.heal.pending || !below(stats.life, stats.max_life) ||
            d.heal.since < min_gap)
            return false;
        // Allowing also records the drink: the mark keeps the life at this moment and its age
        // restarts at 0. Call this only when the potion will be used on true.
        d.heal = {stats.life, 0};
        return true;
    }
    if (is_mana(it->second)) {
        if (d.heal.since < 0.5f || d.mana.pending || !below(stats.mana, stats.max_mana) || d.mana.since < min_gap)
            return false;
        d.mana = {stats.mana, 0};
        return true;
    }
    return true;
}

void Drinks::tick(float dt, const hud::Stats& stats) {
    pvp_left = std::max(pvp_left - dt, 0.0f);
    auto age = [dt](DrinkMark& m, std::uint32_t now) {
        m.since += dt;
        // Any change of the number, up or down, counts as the potion having shown. After 4 s the
        // wait ends anyway, so a lost answer cannot block drinking for good.
        if (m.pending && (m.since > 4.0f || *m.pending != now)) m.pending.reset();
    };
    age(heal, stats.life);
    age(mana, stats.mana);
}

std::optional<float> cool_bar_top(const Inventory& inv, const Drinks& d, std::uint8_t key) {
    // Testing the total avoids dividing by 0 before the first lock. With 5 s left of 10, frac is
    // 0.5 and the top is 453, halfway to the bottom edge of 463 set in pvp_cool.
    const float frac = d.pvp_total > 0 ? d.pvp_left / d.pvp_total : 0.0f;
    const Found f = inv.quick(key);
    if (!f.found || frac <= 0) return std::nullopt;
    const auto it = inv.items.find(f.slot);
    if (it == inv.items.end() || !is_healing(it->second)) return std::nullopt;
    return 443.0f + 20.0f * (1.0f - frac);
}

std::vector<std::uint8_t> fired_boxes(std::optional<std::uint8_t> key, bool right_click,
                                      std::optional<std::pair<float, float>> pointer) {
    std::vector<std::uint8_t> out;
    const bool right = right_click && pointer.has_value();
    const bool in_row = right && pointer->second >= 445 && pointer->second < 465;
    for (std::uint8_t j = 0; j < 4; ++j) {
        const bool in_span = right && pointer->first >= 10 + 38.0f * j && pointer->first <= 30 + 38.0f * j;
        // A key fires its box wherever the pointer is; a right click fires only the box it lands
        // in. Key 2 with a click at (50, 450) gives boxes 1 and 2, in that order.
        if ((in_span && (in_row || key == j)) || (key == j && !in_span)) out.push_back(j);
    }
    return out;
}

bool quick_settable(const items::Item& item) {
    const auto n = item.number;
    const bool listed = n <= 10 || n == 20 || (n >= 35 && n <= 40) || (n >= 46 && n <= 50);
    return item.group == 14 && listed && seasons::on(seasons::item(item.group, n));
}

CtrlPick ctrl_pick(const Inventory& inv, const windows::Docks& docks, glm::vec2 p) {
    if (p.y >= hud::BAR_TOP || !windows::inv_zone(docks, p)) return {};
    const auto slot = windows::item_at(inv, docks, p);
    // Nothing still spends the key press, as set_key returns true for everything but Drink.
    if (!slot || *slot < BAG || *slot >= EXT_END) return {CtrlPick::Do::Nothing};
    const items::Item& item = inv.items.at(*slot);
    if (!quick_settable(item)) return {};
    return {CtrlPick::Do::Set, *slot, {item.group, item.number, item.level}};
}

void reset_character(Inventory& inv, Drinks& drinks) {
    inv.quick_kinds = {};
    inv.extensions = 0;
    // Fresh marks also end the PvP lock, so the next character does not inherit it.
    drinks = Drinks{};
}

}  // namespace inventory
