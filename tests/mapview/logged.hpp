// The log lines of mapview that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::mapview {

// The map window drawn over the others, said as it appears.
inline constexpr support::Logged DRAWN_OVER{"mapview: map drawn over the windows"};
// The NPC list the web front could not give.
inline constexpr support::Logged MARKS_FAILED{"mapview: map {} marks from vanilla's list: {}"};
// The hunting range drawn, once while it stays.
inline constexpr support::Logged ROAM_DRAWN{"mapview: roam area round"};

}  // namespace logged::mapview
