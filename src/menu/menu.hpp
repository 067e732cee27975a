// The game menu so far: the options record (vocab/menu/menu.hpp) read from "options.txt" in
// the user folder and its chat-layout questions over the window.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/window/fwd.hpp"
#include "vocab/menu/menu.hpp"

namespace hud {
struct Display;
}

namespace menu {

// [SECTION] Options

// "options.txt" in the user folder.
std::filesystem::path file();
// The record from the options file; a missing or unreadable file gives the start values
// (30 fps and 75 % in phone mode). Volumes: positions 2 (effects), 3 (music), 9 (master)
// and 10 (area) of a "v2"-"v4" file, capped at 100; an older file holds tenths at
// positions 2 and 3 and its area follows the effects. Missing: master 100, the others the
// sound default (50 with VORN_SOUND, else 0). VORN_SOUND sets the three to 50; a scripted
// run (VORN_USER or VORN_OFFSCREEN) to 50 with VORN_SOUND and 0 without.
Menu load();

// Menu::tablet_chat and Menu::chat_view over the window: its short side in logical pixels
// (the upright layout counts only its game strip) and whether this is a touch build.
bool tablet_chat(const Menu& menu, const engine::window::Window& window, const hud::Display& display);
bool chat_view(const Menu& menu, const engine::window::Window& window, const hud::Display& display);

// Phone mode: VORN_PHONE is set (read once, on first use).
bool handheld();

}  // namespace menu
