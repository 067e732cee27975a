// The log lines of sidebar that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::sidebar {

// A save that failed, warned once while the state stays.
inline constexpr support::Logged NOT_SAVED{"sidebar: not saved"};

}  // namespace logged::sidebar
