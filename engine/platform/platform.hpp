// Platform-specific helpers behind one small function each, so a macOS build can swap them:
// headless video set-up, the stand-in system fonts, and keeping the screen awake.
// Depends on SDL2 (inside the .cpp only).
#pragma once

#include <filesystem>
#include <optional>

namespace engine::platform {

// True when no display server is reachable (neither DISPLAY nor WAYLAND_DISPLAY is set).
bool no_display();

// Points SDL at its offscreen video driver (EGL with no display) and its silent audio driver
// when `wanted` and no display is reachable, unless SDL_VIDEODRIVER is already set.
// Returns whether the offscreen driver is in use afterwards.
bool use_offscreen_video(bool wanted);

// The regular or bold system sans-serif font; Liberation Sans stands in for Arial here.
std::optional<std::filesystem::path> system_font(bool bold);

// Keeps the screen from blanking while `on`; SDL video must be initialised.
void keep_screen_awake(bool on);

}  // namespace engine::platform
