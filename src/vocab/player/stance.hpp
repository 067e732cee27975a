// Stances, plain attacks, reach and action speeds of every player-shaped figure: pure
// functions of the class number and the look block (right hand, left hand, helm, armor,
// pants, gloves, boots, wings, pet), shared by the hero, other players and the showcases.
#pragma once

#include <cstdint>
#include <optional>

#include "net/event.hpp"

namespace player {

// One action and the model frames per second it plays at.
struct Act {
    std::uint64_t action = 0;
    float speed = 0;
    bool operator==(const Act&) const = default;
};

struct Stance {
    Act idle, walk, run, attack;
    bool operator==(const Stance&) const = default;
};

// The stance on open ground: `safe` drops mount and wing stances, `unarmed` the weapon ones.
Stance stance_at(std::uint32_t class_, const net::WornSet& look, bool safe, bool unarmed);
// stance_at corrected for the map (swimming, the horn on Derori and Vazeri) and the Dark Raven.
Stance stance_on(std::uint16_t map, std::uint32_t class_, const net::WornSet& look, bool safe, bool unarmed);
// The action of one plain attack; `swings` only picks among variants.
std::uint64_t attack(std::uint32_t class_, const net::WornSet& look, bool safe, std::uint32_t swings);
// Attack reach in tiles: 6 with a bow or crossbow (8 while season 12 is on), else 1.
std::uint32_t reach(const net::WornSet& look);
// Playing speed of an attack or skill action for the speed stats; none keeps the stance speed.
std::optional<float> action_speed(std::uint64_t action, std::uint16_t attack_speed, std::uint16_t magic_speed);
// The stepped factors that action_speed multiplies the attack and the magic speed by.
float attack_factor(std::uint16_t attack_speed);
float magic_factor(std::uint16_t magic_speed);

// Walking speed of a player figure in world units per second: on a safe tile, by mount, wings,
// class and boots (the gloves on map 7), `moving_for` the seconds of unbroken walking. The hero
// and the other players in view walk by it.
float move_speed(std::uint32_t class_, const net::WornSet& look, bool safe, bool map7, float moving_for);

// The unarmed flag of the hero: on a safe tile outside the two arena map groups.
bool unarmed_on(std::uint16_t map, bool safe);

// Item families the rules test.
bool is_bow(const std::optional<net::Worn>& w);
bool is_crossbow(const std::optional<net::Worn>& w);
bool is_ammo(const std::optional<net::Worn>& w);
bool two_handed(const std::optional<net::Worn>& w);

// Slots of the look block.
enum Slot : std::size_t { RIGHT = 0, LEFT, HELM, ARMOR, PANTS, GLOVES, BOOTS, WINGS, PET };

}  // namespace player
