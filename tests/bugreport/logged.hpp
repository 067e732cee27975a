// The log lines of bugreport that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::bugreport {

// What the start-up check made of the last run, with its kind.
inline constexpr support::Logged UNCLEAN{"bugreport: the last run did not end cleanly (kind={})"};
inline constexpr support::Logged SEND_WAS_OFF{"bugreport: not reported: Send anonymous usage stats was off"};
inline constexpr support::Logged CUT_SHORT{"bugreport: not reported: the last run's marker was cut short"};
inline constexpr support::Logged STALE_SIGNAL{"bugreport: a signal note without a run marker dropped"};
inline constexpr support::Logged KEPT{"bugreport: {} kept for the next start"};

}  // namespace logged::bugreport
