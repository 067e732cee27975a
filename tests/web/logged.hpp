// The log lines of web that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::web {

// A registration the front refused, its answer escaped and cut.
inline constexpr support::Logged REGISTER_REFUSED{"web: register: {} \"{}"};
// The end of an answer body cut for the log, with its whole length.
inline constexpr support::Logged BODY_CUT{"... ({} bytes)"};

}  // namespace logged::web
