// The hero's numbers as the HUD keeps them from the server; all zero and no name until known.
// Read by the inventory's potion rules, the pet window and the game windows.
#pragma once

#include <cstdint>
#include <string>

namespace hud {

// Resource.
struct Stats {
    std::string name;
    std::uint64_t experience = 0;
    std::uint32_t class_ = 0;  // 1 Zori Vazara .. 5 Dark Lord; 0 unknown
    std::uint32_t life = 0, max_life = 0, mana = 0, max_mana = 0;
    std::uint32_t zen = 0;
    std::uint32_t ag = 0, max_ag = 0;
    std::uint32_t sd = 0, max_sd = 0;
    std::uint16_t attack_speed = 0, magic_speed = 0;
    std::uint16_t level = 0;
    std::uint16_t strength = 0, agility = 0, vitality = 0, energy = 0, command = 0, points = 0;
};

}  // namespace hud

namespace net {
struct Event;
}
namespace online {
struct NetEvent;
}
namespace engine::ecs {
template <class T> class MessageReader;
template <class T> class ResMut;
}  // namespace engine::ecs

namespace hud {

// Takes the hero's numbers that one server event carries (life, mana, their maxima, level,
// experience, zen, name and class on entering the world); other events change nothing.
void note(Stats& stats, const net::Event& event);

// Update: keeps Stats from the frame's server events.
void keep_stats(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Stats> stats);

}  // namespace hud
