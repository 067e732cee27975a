// The game menu so far: the options record with the fields the client reads yet (tablet
// layout choice, frame-rate cap, 3D resolution, keep-awake), read when the plug-in is built,
// and the list of the web front's worlds that the login fills from a background thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/fwd.hpp"
#include "pad_layout/pad.hpp"

namespace menu {

// [SECTION] Options

// Resource: the player's options. No options window writes it yet.
struct Menu {
    pad_layout::Pad pad;       // tablet layout choice ("padphone" / "paddesktop" in the file); Tablet
    std::uint8_t fps = 60;     // frame-rate cap in frames per second; 0 = no cap ("Max")
    std::uint8_t scale = 100;  // 3D resolution in percent of the screen's pixels; 100 = full
    bool awake = true;         // "Keep computer awake"

    // "options.txt" in the user folder.
    static std::filesystem::path file();
    // The record from the options file; a missing or unreadable file gives the start values
    // (30 fps and 75 % in phone mode).
    static Menu load();
};

// Phone mode: VORN_PHONE is set (read once, on first use).
bool handheld();

// Inserts the options record, read once from the options file.
struct MenuPlugin {
    void build(engine::app::App& app) const;
};

// [SECTION] The front's worlds

using Worlds = std::vector<std::pair<std::string, std::string>>;  // (name, text)

// Replaces the list of the front's worlds (any thread).
void set_worlds(Worlds worlds);
// A copy of the list (empty until the front answered).
Worlds worlds();

}  // namespace menu
