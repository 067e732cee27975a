// Dressing the hero: the look block from the worn equipment, the VORN_WEAR override, mounts a
// map refuses, the Transformation Ring, weapons held or slung, the fixed gear of Zeruz Ozedar,
// and the main-hand weapon hidden during one skill's swing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "items/item.hpp"
#include "net/event.hpp"

namespace player {

// The look of one equipped item: variant 3, 2, 1 from excellent bits 2, 1, 0.
net::Worn worn_of(const items::Item& item);
// The look block from equipment slots 0-8 of an inventory's items.
net::WornSet look_of(const std::map<std::uint8_t, items::Item>& items);

// Applies VORN_WEAR ("slot:group,index[,level];..."), slots 0-7.
void dev_wear(net::WornSet& look, std::string_view value);

// Whether the map refuses the mount in the pet slot.
bool mount_refused(const net::WornSet& look, std::uint16_t map);

// The monster a Transformation Ring in ring slot 10, else 11, turns the hero into.
std::optional<std::uint16_t> ring_monster(const std::map<std::uint8_t, items::Item>& items);

// Whether the hand items are slung on the back for the map, action and safe flag.
bool weapons_on_back(std::uint16_t map, std::size_t action, bool safe);

// The look block dressed in Zeruz Ozedar: the class's fixed hand items, no wings or pet.
net::WornSet zeruz_look(net::WornSet look, std::uint32_t class_);

}  // namespace player
