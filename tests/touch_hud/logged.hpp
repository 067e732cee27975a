// The log lines of the touch HUD that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::touch_hud {

// The head bars showed over the hero, with the point and the screen.
inline constexpr support::Logged HEAD_BARS{"touch_hud: head bars at {},{} of a {}x{} screen ({}x{} window)"};

}  // namespace logged::touch_hud
