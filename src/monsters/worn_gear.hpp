// Monster gear in the worn-gear form of a character's look block: the archers' bow and
// the full gear of the player-shaped NPCs, dressed through the hero's outfit builder.
#pragma once

#include <cstdint>
#include <optional>

#include "net/event.hpp"

namespace monsters {

// Look-block slots: 0 main hand, 1 off hand, 2 helm, 3 armour, 4 pants, 5 gloves, 6 boots,
// 7 wings, 8 pet or mount.
using WornGear = net::WornSet;

// Slots 0 and 1 from the archer's held items (no excellent glow), the rest empty; none for
// numbers that are not archers (15, 29, 47, 52, 54, 151).
std::optional<WornGear> archer(std::uint16_t number);

struct NpcGear {
    float scale = 1.0f;              // scale of the player-shaped model
    WornGear worn{};                 // weapons, one armour set, maybe wings
    bool ignores_safe_zone = false;  // keeps its fighting look on safe ground
};

// Gear of the player-shaped NPCs 34, 229, 247, 249, 257 and 371; none for the rest.
std::optional<NpcGear> npc_gear(std::uint16_t number);

}  // namespace monsters
