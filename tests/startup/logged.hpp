// The log lines of startup that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::startup {

// No data folder where the client looked: what to set.
inline constexpr support::Logged DATA_NOT_FOUND{"VORN data not found at {} (set VORN_DATA)"};

}  // namespace logged::startup
