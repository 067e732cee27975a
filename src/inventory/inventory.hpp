// The hero's inventory as the server last described it, so far only its data: the items by
// slot, the quick-potion kinds, the moves awaiting an answer and the usable extension bags.
// Nothing fills it yet; readers find it absent or empty.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>

#include "items/item.hpp"

namespace inventory {

// The kind and level of the potion set on a quick-potion key.
struct QuickKind {
    std::uint8_t group = 0;
    std::uint16_t number = 0;
    std::uint8_t level = 0;
};

// Resource. Slots: 0-11 equipment (0 main hand, 1 second hand, 8 pet, 10 and 11 the rings),
// 12-75 the 8 x 8 bag, 76-203 the extension bags.
struct Inventory {
    std::deque<std::optional<std::uint8_t>> pending;      // slots of unanswered item moves, oldest first
    std::array<std::optional<QuickKind>, 4> quick{};      // keys Q, W, E, R
    std::map<std::uint8_t, items::Item> items;            // an item at its top-left cell
    std::uint8_t extensions = 0;                          // usable extension bags, 0-4
};

}  // namespace inventory
