// hud::Stats, the hero's name and numbers that most subsystems read. Plain data; the HUD's
// stats tracker fills it from the server's events.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hud {

// Resource; empty name and every number 0 at start.
struct Stats {
    std::string name;                       // the hero's name; empty until in the game
    std::uint64_t experience = 0;
    std::uint32_t class_ = 0;               // class code, counted from 1; 0 for none
    std::uint32_t life = 0, max_life = 0;
    std::uint32_t mana = 0, max_mana = 0;
    std::uint32_t zen = 0;
    std::uint16_t attack_speed = 0, magic_speed = 0;
    std::uint32_t ag = 0, max_ag = 0;
    std::uint32_t sd = 0, max_sd = 0;
    std::uint16_t level = 0;
    std::array<std::uint16_t, 5> stats{};   // strength, agility, vitality, energy, command
    std::uint16_t points = 0;               // unspent level-up points
};

}  // namespace hud
