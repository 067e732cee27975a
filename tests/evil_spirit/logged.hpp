// The log lines of evil_spirit that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::evil_spirit {

// The monsters a cast found around the hero, the hidden ones too.
inline constexpr support::Logged ROUND_US{"evil spirit: cast {} round us: {}"};

}  // namespace logged::evil_spirit
