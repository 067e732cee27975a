// The log lines of inventory that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::inventory {

// A potion key that does not drink, and why.
inline constexpr support::Logged HELD_BACK{"inventory: {} held back: the bar is full or the last potion hasn't shown yet"};
// A potion key that drinks, and one that Ctrl set.
inline constexpr support::Logged USES{"inventory: {} uses slot {}, {} ({} carried)"};
inline constexpr support::Logged SET_TO{"inventory: {} set to {}"};
// An inventory list from the server that does not fit the bag.
inline constexpr support::Logged LIST_DROPPED{"inventory list dropped"};

}  // namespace logged::inventory
