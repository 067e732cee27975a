// The log lines of the touch HUD's pictures that tests read (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::touch_hud {

inline constexpr support::Logged PICTURES{"touch_hud: {} pictures"};
inline constexpr support::Logged BROKEN{"touch_hud: picture {} doesn't decode"};
inline constexpr support::Logged ROUND_SHEET{"touch_hud: round skill pictures {}"};

}  // namespace logged::touch_hud
