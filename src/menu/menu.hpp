// The game menu so far: the options record with the fields the client reads yet (the
// tablet layout choice), read from "options.txt" in the user folder when the plug-in is
// built, and the list of the web front's worlds that the login fills from a background thread.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/fwd.hpp"
#include "pad_layout/pad.hpp"

namespace menu {

// [SECTION] Options

// Resource: the player's options.
struct Menu {
    pad_layout::Pad pad;  // tablet layout choice ("padphone" / "paddesktop" in the file); Tablet

    // "options.txt" in the user folder.
    static std::filesystem::path file();
    // The record from the options file; a missing or unreadable file gives the defaults.
    static Menu load();
};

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
