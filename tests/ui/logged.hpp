// The log lines of ui that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::ui {

// Boxes of one kind past the most that may wait, with the first one dropped.
inline constexpr support::Logged BOXES_WAIT{"boxes of {} wait already"};
inline constexpr support::Logged BOXES_WAIT_DROPPED{"boxes of {} wait already; {}"};
// A three-state button's picture changed, by its rectangle key, while VORN_HOVER_TRACE is set.
inline constexpr support::Logged HOVER_DRAWN{"ui: hover trace: button at {} drawn {} -> {} at"};
}  // namespace logged::ui
