// The log lines of awake that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::awake {

// Any line of the module.
inline constexpr support::Logged ANY{"awake:"};
// Said once as the option turns off.
inline constexpr support::Logged MAY_SLEEP{"awake: the computer may sleep"};
// Warned once per switch-on: SDL video is down.
inline constexpr support::Logged NO_VIDEO{"awake: no SDL video"};
// Said once as the option turns on.
inline constexpr support::Logged STAYS_AWAKE{"awake: the computer stays awake"};

}  // namespace logged::awake
