// The log lines of online that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::online {

// The warning as a silent line is cut.
inline constexpr support::Logged LINE_DEAD{"online: line dead"};
// A developer switch with a value it does not know.
inline constexpr support::Logged UNKNOWN_LEAVE_MODE{"online: VORN_LEAVE '{}' unknown"};

}  // namespace logged::online
