// The hunting helper's ground on the small world's server (WorldOptions::hunt): four monsters
// of its own stand round the tile where the hero enters, outside the safe square the sample
// writes round another map's start, and come into view with him; while he stands within two
// tiles of one, it bites him every little while, and his life (and the mana his casts spend)
// are kept and reported, a level-up filling both to the new maxima; they die under his hits and casts and come back; he carries mana
// potions and a helm worn under half its durability, and the potions he drinks restore him.
// Part of the small world (world.hpp).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

// A monster of the ground: its id, monster number, offset from the entry tile and life.
struct Hunted {
    std::uint16_t id = 0;
    std::uint16_t number = 0;
    std::int8_t dx = 0, dy = 0;
    std::uint32_t life = 0;
};
inline constexpr std::array<Hunted, 4> HUNT_MONSTERS = {{
    {0x0130, 0, 6, 0, 90},   // Bull Fighter
    {0x0131, 1, 0, 6, 60},   // Hound
    {0x0132, 0, -6, 1, 90},  // Bull Fighter
    {0x0133, 1, 5, -5, 60},  // Hound
}};
inline constexpr std::uint32_t HUNT_BITE = 60;      // life a bite takes
inline constexpr std::uint32_t HUNT_CAST_MANA = 8;  // mana a cast spends
inline constexpr std::uint32_t HUNT_HEAL = 60;      // life a healing potion gives back
inline constexpr std::chrono::milliseconds HUNT_APPEAR{1000};  // the monsters come into view this long after entering
// What the hero carries on the ground besides the world's items: ten small mana potions and a
// Bronze Helm at 3 of its 34 durability.
inline constexpr std::array<Carried, 2> HUNT_ITEMS = {{{15, 14, 4, 0, 10}, {2, 7, 0, 0, 3}}};

class HuntPlay {
public:
    HuntPlay(std::chrono::milliseconds bite_every, std::chrono::milliseconds back_after, Spot at, std::uint32_t life,
             std::uint32_t mana);

    // The frames of one of the client's requests: a hit, cast or area cast on the ground's
    // monsters; steps are only watched (the world echoes them). None for anything else.
    std::optional<Answer> answer(const Bytes& frame);
    // A frame the script sent: a level-up (C1 F3 05) fills life and mana to its new maxima.
    void levelled(const Bytes& frame, std::vector<Bytes>& out);
    // A potion of kind (group, number) drunk: the life or mana it gives back.
    void drank(std::uint8_t group, std::uint16_t number, std::vector<Bytes>& out);
    void tick(std::chrono::milliseconds t, std::vector<Bytes>& out);
    // The hero's life now.
    std::uint32_t life() const { return life_; }

private:
    struct Foe {
        std::uint32_t life = 0;
        std::optional<std::chrono::milliseconds> died;
        bool gone = false;
    };
    std::array<std::uint8_t, 2> tile_of(std::size_t i) const;
    std::optional<std::size_t> living(std::uint16_t id) const;
    void hit(std::size_t i, Answer& out);
    void spent(Answer& out);
    Bytes state() const;

    std::chrono::milliseconds bite_every_, back_after_, now_{0}, next_bite_{0};
    Spot at_;
    std::array<std::uint8_t, 2> hero_;
    std::uint32_t life_, max_life_, mana_, max_mana_;
    std::array<Foe, HUNT_MONSTERS.size()> foes_{};
    std::uint32_t hits_ = 0;
    bool shown_ = false;
};

// The hero's life and mana now (C1 26 FF).
Bytes life_frame(std::uint32_t life, std::uint32_t mana);

}  // namespace testserver
