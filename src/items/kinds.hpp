// The built-in table of item kinds: which model file draws a kind and how many bag cells it
// covers, and the model chosen for a concrete item (a few kinds switch model by level).
// Kinds without a row do not exist for the client: 1 x 1 cells that draw nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "items/item.hpp"

namespace items {

struct Kind {
    std::string_view model;  // relative to the game-data folder, "/" separated; static storage
    std::uint8_t width;      // 1-5 cells to the right of the slot
    std::uint8_t height;     // 1-4 cells below the slot
};

// The kind's row; nothing for a group above 15 or a number without a row.
std::optional<Kind> item(std::uint8_t group, std::uint16_t number);

// The model file of a concrete item: the level table first, else the kind's path; nothing
// when the kind has no row. The text has static storage.
std::optional<std::string_view> model(const Item& item);

}  // namespace items
