// The log lines of startup that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::startup {

// No data folder where the client looked: what to set.
inline constexpr support::Logged DATA_NOT_FOUND{"VORN data not found at {} (set VORN_DATA)"};

// The watchdog's note of a stalled main thread, with its limit in seconds.
inline constexpr support::Logged HANG{"bugreport: no frame for {} s, a hang"};
// Frames back after a hang, with its length.
inline constexpr support::Logged FRAMES_BACK{"bugreport: the frames came back after {} s"};

}  // namespace logged::startup
