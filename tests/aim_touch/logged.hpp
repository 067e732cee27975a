// The log lines of the aim drawn on the ground that tests read (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::aim_touch {

// The drawing flashed for a cast of the aimed skill.
inline constexpr support::Logged PING{"aim: ping on the cast"};

}  // namespace logged::aim_touch
