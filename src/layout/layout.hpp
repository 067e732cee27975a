// Whether the game windows use their two-panel layout for small screens: the player's
// window-layout option, forced either way by VORN_WINDOWS (hud::Display::two_panel),
// automatic by the game-screen height.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/window/fwd.hpp"
#include "vocab/hud/display.hpp"

namespace layout {

// The window-layout option: 0 standard, 1 two-panel, 2 automatic (any larger value too).
// True when the two-panel layout is to be used: the display's two_panel (VORN_WINDOWS
// "optimized" true, "original" false) wins; otherwise false unless a touch build; option 0
// false, 1 true; automatic true while the game-screen height is below 460.
bool wanted(std::uint8_t option, const engine::window::Window& window, const hud::Display& display);
// The options record keeps the choice as a flag that is absent while undecided: absent is
// automatic, false standard, true two-panel.
bool wanted(std::optional<bool> option, const engine::window::Window& window, const hud::Display& display);

}  // namespace layout
