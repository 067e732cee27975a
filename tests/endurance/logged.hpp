// The log lines of endurance that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::endurance {

// Logged once per hover of a worn slot.
inline constexpr support::Logged TOOLTIP{"endurance: tooltip {}"};

}  // namespace logged::endurance
