// The log lines of tooltip that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::tooltip {

// Any line of the tooltips.
inline constexpr support::Logged ANY{"tooltip:"};
// The texts of a tooltip as it opens, blank lines left out; none for a blank one.
inline constexpr support::Logged SHOWN{"tooltip: {}"};

}  // namespace logged::tooltip
