// The log lines of the touch HUD that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::touch_hud {

// The head bars showed over the hero, with the point and the screen.
inline constexpr support::Logged HEAD_BARS{"touch_hud: head bars at {},{} of a {}x{} screen ({}x{} window)"};
inline constexpr support::Logged PICTURES{"touch_hud: {} pictures"};
inline constexpr support::Logged BROKEN{"touch_hud: picture {} doesn't decode"};
inline constexpr support::Logged ROUND_SHEET{"touch_hud: round skill pictures {}"};

}  // namespace logged::touch_hud
