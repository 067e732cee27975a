// The log lines of pad_layout that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::pad_layout {

// A choice applied again says nothing more.
inline constexpr support::Logged ANY{"pad: "};

}  // namespace logged::pad_layout
