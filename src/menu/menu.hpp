// The game menu's share of the client so far: the options record menu::Menu at its start
// values (what frame pacing, render scale and keep-awake read), the plug-in that inserts it,
// and the list of the web front's worlds, filled from a background thread under a lock.
#pragma once

#include "engine/app/fwd.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace menu {

// Resource: the player's options. Read every frame by the app shell; no system here writes it
// yet (the options file and the options window come with the rest of the menu).
struct Menu {
    std::uint8_t fps = 60;     // frame-rate cap in frames per second; 0 = no cap ("Max")
    std::uint8_t scale = 100;  // 3D resolution in percent of the screen's pixels; 100 = full
    bool awake = true;         // "Keep computer awake"

    // The start values without an options file: 30 fps and 75 % in phone mode.
    static Menu load();
};

// Phone mode: VORN_PHONE is set (read once, on first use).
bool handheld();

// Inserts menu::Menu.
struct MenuPlugin {
    void build(engine::app::App& app) const;
};

using Worlds = std::vector<std::pair<std::string, std::string>>;  // (name, text)

// Replaces the list of the front's worlds (any thread).
void set_worlds(Worlds worlds);
// A copy of the list (empty until the front answered).
Worlds worlds();

}  // namespace menu
