// Whether the game windows use their two-panel layout for small screens: the player's
// window-layout option, forced either way by VORN_WINDOWS, automatic by the game-screen height.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/window/fwd.hpp"

namespace layout {

// The window-layout option: 0 standard, 1 two-panel, 2 automatic (any larger value too).
// True when the two-panel layout is to be used: VORN_WINDOWS "optimized" forces true and
// "original" false (read once per run); otherwise false without VORN_PHONE; option 0 false,
// 1 true; automatic true while the game-screen height is below 460.
bool wanted(std::uint8_t option, const engine::window::Window& window);
// The options record keeps the choice as a flag that is absent while undecided: absent is
// automatic, false standard, true two-panel.
bool wanted(std::optional<bool> option, const engine::window::Window& window);

namespace internal {
// VORN_WINDOWS as read once per run: true "optimized", false "original", none otherwise.
std::optional<bool> forced();
// Tests: the next call reads VORN_WINDOWS again.
void forget_forced();
}  // namespace internal

}  // namespace layout
