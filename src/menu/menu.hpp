// The game menu's share so far: the list of the web front's worlds, filled from a background
// thread and read by the menu under its own lock, and the options record that other modules
// read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace menu {

// Resource: the player's options. Other modules read it; an absent record counts as every
// switch off.
struct Menu {
    std::uint8_t frame_cap = 0;     // "Frame rate", frames per second; 0 = no cap
    std::uint8_t resolution = 100;  // "3D resolution", percent; 100 and above = full
    bool keep_awake = false;        // "Keep computer awake"
    bool enhanced_effects = true;   // "Enhanced effects"; false = the vanilla look
};

using Worlds = std::vector<std::pair<std::string, std::string>>;  // (name, text)

// Replaces the list of the front's worlds (any thread).
void set_worlds(Worlds worlds);
// A copy of the list (empty until the front answered).
Worlds worlds();

}  // namespace menu
