// The log lines of fire that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::fire {

// The count near the hero, logged as it changes.
inline constexpr support::Logged NEAR_BUBBLES{"fire: {} of {} bubble springs near us"};

}  // namespace logged::fire
