// The log lines of wikisync that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::wikisync {

// No login known to share the character with: asked once per character and stay.
inline constexpr support::Logged NO_ACCOUNT{"wikisync: no account to send status with"};

}  // namespace logged::wikisync
