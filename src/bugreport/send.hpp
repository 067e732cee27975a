// Whether anonymous usage stats may be sent: a process-wide flag, because the report and
// telemetry senders also run outside the frame loop (crash paths). The options record sets
// it at start and on every toggle of its usage-stats option.
#pragma once

#include <atomic>

namespace bugreport {

inline std::atomic<bool> SEND{true};

}  // namespace bugreport
