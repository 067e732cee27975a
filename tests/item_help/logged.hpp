// The log lines of item_help that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::item_help {

// A kind with no item help window, said once while it is asked.
inline constexpr support::Logged NO_WINDOW{"tooltip: item help {}: no window for this kind of item (vanilla hides it)"};

}  // namespace logged::item_help
