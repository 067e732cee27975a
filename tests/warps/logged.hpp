// The log lines of warps that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::warps {

// A warp layer whose model is missing.
inline constexpr support::Logged NO_MODEL{"warps: no {}"};

}  // namespace logged::warps
