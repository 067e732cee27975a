// The safe areas' helpers: the split column's setter, the eased keyboard height and the
// readers of VORN_SAFE and VORN_KEYBOARD that safe::SafePlugin (safe/plugin.hpp) seeds with. The values and the insets the layout keeps clear are in
// vocab/safe/areas.hpp. Lengths are logical pixels.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "vocab/safe/areas.hpp"

namespace safe {

// [SECTION] Keyboard

// Stores the split column's width when it moves by more than half a pixel (0 removes it).
void set_split(Areas& areas, float width);
// (live, height) of the keyboard `lead` seconds from now: eased along a recorded movement
// while one is under way, else the settled state in `areas.live`.
std::pair<bool, float> keyboard_live(const Areas& areas, float lead);

namespace internal {
// The keyboard height of `move`, `t` seconds after its start, looking `lead` seconds ahead;
// none once the movement is over.
std::optional<float> moving_height(const Move& move, float t, float lead);
// A number of VORN_KEYBOARD (surrounding white space allowed); none when it is not one.
std::optional<float> parse_keyboard(std::string_view value);
// The four insets of VORN_SAFE (comma list, pieces trimmed, non-numbers dropped); none
// unless exactly four numbers remain.
std::optional<Insets> parse_insets(std::string_view value);
}  // namespace internal

}  // namespace safe
