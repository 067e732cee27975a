// The maps whose entry depends on what the hero wears: Revavo and Vazeri (used by the gates of
// the hero and by the Move list).
#include <algorithm>

#include "vocab/menu/menu.hpp"
#include "worlds/worlds.hpp"

namespace menu {

std::optional<std::uint32_t> map_refusal(std::uint16_t map, const std::map<std::uint8_t, items::Item>& items) {
    const auto at = [&](std::uint8_t slot) -> const items::Item* {
        auto it = items.find(slot);
        return it == items.end() ? nullptr : &it->second;
    };
    const items::Item* pet = at(8);
    const items::Item* mount = pet && pet->group == 13 ? pet : nullptr;
    const auto mount_is = [&](std::initializer_list<std::uint16_t> ids) {
        return mount && std::find(ids.begin(), ids.end(), mount->number) != ids.end();
    };
    if (map == worlds::MAP_REVAVO) return mount_is({2, 3}) ? std::optional<std::uint32_t>(261) : std::nullopt;
    if (map != worlds::MAP_VAZERI) return std::nullopt;
    const items::Item* wings = at(7);
    const bool flies = (wings && wings->durability != 0) || (mount_is({3, 4, 37}) && mount->durability != 0);
    constexpr std::uint16_t RINGS[] = {10, 39, 40, 41, 42, 68};
    const auto listed_ring = [&](const items::Item* r) {
        return r && r->group == 13 && std::find(std::begin(RINGS), std::end(RINGS), r->number) != std::end(RINGS);
    };
    const bool listed = listed_ring(at(10)) || listed_ring(at(11));
    if (!flies || listed || mount_is({2})) return 263;
    return std::nullopt;
}

}  // namespace menu
