// Archers' bows and player-shaped NPCs' gear as worn-gear arrays.
#include "monsters/worn_gear.hpp"

#include <iterator>

#include "monsters/gear.hpp"

namespace monsters {

namespace {

// HELM is the first of five armour slots in a row, so HELM + i reaches slots 2 to 6.
constexpr std::size_t MAIN = 0, OFF = 1, HELM = 2, WINGS = 7;

// Pieces made here carry kind and level only; both flag fields stay zero.
constexpr net::Worn piece(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    // The braces follow the member order of net::Worn, index before group, the reverse of this
    // function's parameters.
    return net::Worn{index, group, level, 0, false};
}

// An empty hand stays nullopt; a zeroed piece would instead mean item 0 of group 0.
std::optional<net::Worn> worn(const std::optional<HeldItem>& h) {
    if (!h) return std::nullopt;
    return piece(h->group, h->index, h->level);
}

struct NpcRow {
    std::uint16_t number;
    float scale;
    std::optional<net::Worn> main;
    std::optional<net::Worn> off;
    std::uint16_t armour_index;  // helm, armour, pants, gloves, boots of groups 7 to 11
    std::uint8_t armour_level;
    std::optional<net::Worn> wings;
    bool ignores_safe_zone;
};

// Each row fills an NpcRow in member order. Number 34 holds group 5 index 5 in the main hand and
// group 6 index 14 in the off hand, and wears armour set 3 at level 9.
const NpcRow NPC_ROWS[] = {
    {34, 0.9f, piece(5, 5), piece(6, 14), 3, 9, std::nullopt, false},
    {229, 0.9f, piece(3, 7, 8), std::nullopt, 9, 7, std::nullopt, false},
    {247, 0.9f, piece(4, 11), piece(4, 7), 9, 0, std::nullopt, false},
    {249, 0.9f, piece(3, 7), std::nullopt, 9, 0, std::nullopt, false},
    {257, 1.0f, std::nullopt, std::nullopt, 24, 13, piece(12, 3), true},
    {371, 0.9f, std::nullopt, std::nullopt, 9, 0, std::nullopt, false},
};
static_assert(std::size(NPC_ROWS) == 6, "one row per player-shaped NPC");

bool is_archer(std::uint16_t n) {
    return n == 15 || n == 29 || n == 47 || n == 52 || n == 54 || n == 151;
}

}  // namespace

std::optional<WornGear> archer(std::uint16_t number) {
    // Other monsters leave before weapons() is asked, so held items of non-archers do not come out
    // here.
    if (!is_archer(number)) return std::nullopt;
    const Held held = weapons(number);
    WornGear gear{};
    gear[MAIN] = worn(held.main);
    gear[OFF] = worn(held.off);
    return gear;
}

std::optional<NpcGear> npc_gear(std::uint16_t number) {
    for (const NpcRow& row : NPC_ROWS) {
        if (row.number != number) continue;
        NpcGear g{row.scale, {}, row.ignores_safe_zone};
        g.worn[MAIN] = row.main;
        g.worn[OFF] = row.off;
        // Groups 7 to 11 run in step with slots 2 to 6: for NPC 257, i = 2 puts group 9, index 24,
        // level 13 into slot 4.
        for (std::uint8_t i = 0; i < 5; ++i)
            g.worn[HELM + i] = piece(static_cast<std::uint8_t>(7 + i), row.armour_index, row.armour_level);
        g.worn[WINGS] = row.wings;
        return g;
    }
    return std::nullopt;
}

}  // namespace monsters
