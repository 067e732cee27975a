// The log lines of ui that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::ui {

// Boxes of one kind past the most that may wait, with the first one dropped.
inline constexpr support::Logged BOXES_WAIT{"boxes of {} wait already"};
inline constexpr support::Logged BOXES_WAIT_DROPPED{"boxes of {} wait already; {}"};
}  // namespace logged::ui
