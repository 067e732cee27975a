// The log lines of wiki that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::wiki {

// A page address that is no web address.
inline constexpr support::Logged NO_ADDRESS{"is no web address, not opened"};
// The page looked up, and whether a browser opened it (none in developer runs).
inline constexpr support::Logged PAGE{"wiki: {} -> {} ({})"};

}  // namespace logged::wiki
