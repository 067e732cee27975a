// Platform-specific helpers behind one small function each, so a macOS build can swap them:
// headless video set-up, the stand-in system fonts, keeping the screen awake, and opening
// web pages in the browser.
// Depends on SDL2 (inside the .cpp only).
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// True when no display server is reachable (neither DISPLAY nor WAYLAND_DISPLAY is set).
bool no_display();

// Points SDL at its offscreen video driver (EGL with no display) and its silent audio driver
// when `wanted` and no display is reachable, unless SDL_VIDEODRIVER is already set.
// Returns whether the offscreen driver is in use afterwards.
bool use_offscreen_video(bool wanted);

// The regular or bold system sans-serif font; Liberation Sans stands in for Arial here.
[[nodiscard]] std::optional<std::filesystem::path> system_font(bool bold);
// A system stand-in for the touch HUD's semi-condensed bold face: Liberation Sans Narrow Bold
// (fonts-liberation). The HUD itself draws with the face built into it.
[[nodiscard]] std::optional<std::filesystem::path> touch_font();

// Keeps the screen (and the computer) from going to sleep while `on`; fails when SDL video is
// not running (no window), since the switch belongs to it.
[[nodiscard]] std::expected<void, std::string> keep_screen_awake(bool on);

// True for an http or https address without white space or control characters: the only
// kind of address the client hands to the browser.
bool browsable(std::string_view url);
// Opens `url` in the default browser (xdg-open, started with an argument vector, never a
// shell); does not wait for it. Fails without starting anything when the address is not
// browsable or the tool cannot be started.
[[nodiscard]] std::expected<void, std::string> open_url(std::string_view url);

}  // namespace engine::platform
