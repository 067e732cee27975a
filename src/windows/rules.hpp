// The rules the game windows apply to one item: the equipment slot of a kind, whether the hero
// may wear it in a slot, learn its skill or use it by a right click, what a right click does,
// whether a jewel applies to it, and whether a flight item may come off. Pure: they read only
// their arguments. Equipment slots: 0 main hand, 1 second hand, 2 helm, 3 armour, 4 trousers,
// 5 gloves, 6 boots, 7 wings, 8 pet or mount, 9 necklace, 10 and 11 rings. The class codes
// they take are windows::class_code's (vocab/windows/windows.hpp).
#pragma once

#include <cstdint>
#include <optional>

#include "items/item.hpp"

namespace hud {
struct Stats;
}
namespace inventory {
struct Inventory;
}

namespace windows {

// The equipment slot a kind is worn in; none for kinds that are not worn.
std::optional<std::uint8_t> item_slot(std::uint8_t group, std::uint16_t number);

// The hero may have the item in `slot` (bag slots always; the numbers not known yet: always).
bool wearable(const items::Item& item, std::uint8_t slot, const hud::Stats& stats, std::uint8_t code, std::uint16_t map);
// The hero meets the requirements to learn the item's skill.
bool learnable(const items::Item& item, const hud::Stats& stats, std::uint8_t code);
// The equipment slot to equip the item into: its own slot, else its alternative (the second
// hand, the second ring), when empty and wearable there.
std::optional<std::uint8_t> equip_target(const items::Item& item, const inventory::Inventory& inv, const hud::Stats& stats,
                                         std::uint8_t code, std::uint16_t map);
// A right click uses the item.
bool usable(const items::Item& item);

// What a right click on an item does.
struct RightClick {
    enum class Action : std::uint8_t { Consume = 0, Tell = 1, AskFruit = 2, Nothing = 3 };
    Action action = Action::Consume;
    std::uint16_t text = 0;  // the global text told (Tell)
    friend constexpr bool operator==(const RightClick&, const RightClick&) = default;
};
RightClick right_click(const items::Item& item, std::uint32_t class_number, std::uint16_t hero_level);

// The jewel (its number in group 14) can be applied to the target item.
bool upgrades(std::uint16_t jewel, const items::Item& target);
// Taking the item out of `slot` is refused: in Vazeri (map 10) the last worn flight item stays.
bool flight_locked(std::uint16_t map, std::uint8_t slot, const inventory::Inventory& inv);

}  // namespace windows
