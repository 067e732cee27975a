// One item of kind (group, number) for tests, with the level and durability they set;
// every other field keeps its default.
#pragma once

#include <cstdint>

#include "items/item.hpp"

namespace support {

inline items::Item item(std::uint8_t group, std::uint16_t number, std::uint8_t level = 0, std::uint8_t durability = 0) {
    items::Item it;
    it.group = group;
    it.number = number;
    it.level = level;
    it.durability = durability;
    return it;
}

}  // namespace support
