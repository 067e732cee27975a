// The log lines of effects that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::effects {

// Where an arrow ended, at its range or on its target.
inline constexpr support::Logged ARROW_ENDS{"effects: arrow {} ({}) ends {}"};

}  // namespace logged::effects
