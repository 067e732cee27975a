// The log lines of telemetry that tests read (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::telemetry {

inline constexpr support::Logged LINE{"telemetry: session\t{}"};
inline constexpr support::Logged SENT{"telemetry: session line sent"};
inline constexpr support::Logged NOT_SENT{"telemetry: session line not sent ({})"};
inline constexpr support::Logged PENDING{"telemetry: the last session's line goes now"};
inline constexpr support::Logged CENSUS{"bugreport: census {}"};

}  // namespace logged::telemetry
