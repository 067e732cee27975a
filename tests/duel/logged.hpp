// The log lines of duel that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::duel {

// A frame from the server that is cut short.
inline constexpr support::Logged SHORT_FRAME{"duel: frame {} of {} bytes is too short, dropped"};

}  // namespace logged::duel
