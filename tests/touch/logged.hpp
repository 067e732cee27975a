// The log lines of the touch controls that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::touch {

// A primary finger became the move stick, with its pull.
inline constexpr support::Logged STICK{"touch: stick, pulled {},{}"};
// A finger came down, with its id and place.
inline constexpr support::Logged FINGER{"touch: finger {} at {},{}"};
// The touch HUD's pictures loaded at start.
inline constexpr support::Logged PICTURES{"touch_hud: {} pictures"};
inline constexpr support::Logged ROUND_SHEET{"touch_hud: round skill pictures {}"};
// The pads' layout, once per window size: the Pick and Target centres and two gaps.
inline constexpr support::Logged LAYOUT{
    "touch: Pick low left of Attack at {},{}, PvE/PvP up the column at {},{}; gaps to Attack: skill {} px, Pick {} px (halved)"};
// A pad went under a window.
inline constexpr support::Logged PAD_HIDDEN{"touch: {} button hidden under a window"};
// A finger held still on a window.
inline constexpr support::Logged HELD{"touch: held, inspecting (the lift clicks nothing)"};
// Taps on a window's item.
inline constexpr support::Logged INSPECTS{"touch: tap selects the item (tap inspects)"};
inline constexpr support::Logged DOUBLE_TAP{"touch: double tap, the item's right click"};
// The fighting rules' players-only flag followed the synthesized Ctrl.
inline constexpr support::Logged TARGETS{"touch: {}"};
// A map load let go of what the touch system held.
inline constexpr support::Logged LET_GO{"touch: map loading, {} button(s) and {} key(s) held by touch let go"};

}  // namespace logged::touch
