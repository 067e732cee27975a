// The hero's numbers as the HUD keeps them from the server; all zero and no name until known.
// Read by the inventory's potion rules, the pet window, the game windows and the HUD itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/ecs/schedule.hpp"

namespace hud {

// The set of the HUD's stats tracker: systems that must see the numbers before a server
// event changes them (the fighting's "life came back" test) run before it.
inline constexpr engine::ecs::SystemSet TrackStats{"hud::TrackStats"};

// Resource.
struct Stats {
    enum : std::size_t { STRENGTH, AGILITY, VITALITY, ENERGY, COMMAND };
    std::string name{};
    std::uint64_t experience = 0;
    std::uint32_t class_ = 0;  // 1 Zori Vazara .. 5 Dark Lord; 0 unknown
    std::uint32_t life = 0, max_life = 0, mana = 0, max_mana = 0;
    std::uint32_t zen = 0;
    std::uint16_t attack_speed = 0, magic_speed = 0;
    std::uint32_t ag = 0, max_ag = 0;
    std::uint32_t sd = 0, max_sd = 0;
    std::uint16_t level = 0;
    std::array<std::uint16_t, 5> stats{};  // by the indices above
    std::uint16_t points = 0;               // unspent level-up points
};

}  // namespace hud

namespace net {
struct Event;
}

namespace hud {

// Takes the hero's numbers that one typed server event carries (life, mana, their maxima,
// speeds, AG, level, points, base stats, experience, zen, name and class on entering the
// world); other events change nothing.
void note(Stats& stats, const net::Event& event);

// The shield and base-stat rules read from whole frames (C1/C3 F3 03, 04, 05, 32; 26 FE/FF;
// a shield hit on the hero, C1 11). Returns whether `sd` or `max_sd` changed.
bool note_frame(Stats& stats, std::span<const std::uint8_t> frame);

}  // namespace hud
