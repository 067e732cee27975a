// The log lines of friends that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::friends {

// A dry run's letter: its text, not sent.
inline constexpr support::Logged DRY_LETTER{"friends: letter not sent (VORN_LETTER_DRY), text \"{}\""};

}  // namespace logged::friends
