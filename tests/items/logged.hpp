// The log lines of items that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::items {

// A record of an item kind the tables do not hold, reported once per kind.
inline constexpr support::Logged NO_DEFINITION{"items: no definition for item {}/{}: kept as a 1x1 slot that draws nothing"};

}  // namespace logged::items
