// Zen value of an item (buying, selling and the plain third) and the cost of repairing it.
// Pure functions of the item and its definition; called for tooltips every frame.
#pragma once

#include <cstdint>

#include "items/item.hpp"

namespace item_info {

enum : std::uint8_t {
    VALUE_BUY = 0,    // what an NPC store asks
    VALUE_SELL = 1,   // what an NPC store pays: a third, reduced by wear
    VALUE_THIRD = 2,  // a third without wear, rounded before the division (repair, trade)
};

// Rounds down to the coin steps the stores show: multiples of 100 from 1000, of 10 from 100.
std::int64_t coin_round(std::int64_t amount);

// Zen value in mode 0, 1 or 2 (any other mode counts as 1 or 2 as described for each step).
std::int64_t value(const items::Item& item, std::uint8_t mode);

// Zen to bring the item back to full durability; `surcharge` asks for the self-repair rate.
std::int64_t repair_cost(const items::Item& item, bool surcharge);

}  // namespace item_info
