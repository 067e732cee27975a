// The log lines of windows that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::windows {

// An NPC window as it opens: its kind, whose, and what it lists.
inline constexpr support::Logged NPC_WINDOW{"windows: {} of {} with {} items{}, {} hidden"};

}  // namespace logged::windows
