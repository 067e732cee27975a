// The log lines of chaos that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::chaos {

// The sound a mix answer plays.
inline constexpr support::Logged SOUND{"chaos: sound {} ({})"};

}  // namespace logged::chaos
