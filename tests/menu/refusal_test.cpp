// Maps 7 and 10 refuse heroes by what they wear.
#include <gtest/gtest.h>

#include "vocab/menu/menu.hpp"

namespace {

using Items = std::map<std::uint8_t, items::Item>;

// Builds worn items by slot and asks menu::map_refusal for the number of the refusing text, or
// nothing if the hero may enter. The durability is full unless a row says otherwise, since an item
// worn down to 0 can count as not worn.
items::Item item(std::uint8_t group, std::uint16_t number, std::uint8_t durability = 255) {
    return items::Item{.group = group, .number = number, .durability = durability};
}

TEST(MapRefusal, ByMountWingsAndRings) {
    const struct {
        std::uint16_t map;
        Items worn;
        // Wings at durability 0 refuse on map 10 with 263, but item 13/4 in slot 8 still opens it.
        std::optional<std::uint32_t> text;
    } rows[] = {
        {7, {}, std::nullopt},
        {7, {{8, item(13, 2)}}, 261},
        {7, {{8, item(13, 3)}}, 261},
        {10, {}, 263},
        {10, {{7, item(12, 1)}}, std::nullopt},
        {10, {{7, item(12, 1, 0)}}, 263},
        {10, {{8, item(13, 37)}}, std::nullopt},
        {10, {{8, item(13, 2)}, {7, item(12, 1)}}, 263},
        {10, {{7, item(12, 1)}, {11, item(13, 39)}}, 263},
        {10, {{7, item(12, 1)}, {10, item(13, 20)}, {11, item(13, 39)}}, 263},
        {10, {{7, item(12, 1, 0)}, {8, item(13, 4)}}, std::nullopt},
        {3, {{8, item(13, 2)}}, std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(menu::map_refusal(r.map, r.worn), r.text) << r.map << " " << r.worn.size();
}

}  // namespace
