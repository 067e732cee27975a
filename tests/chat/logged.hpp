// The log lines of chat that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::chat {

// A macro file that cannot be read.
inline constexpr support::Logged MACROS_NOT_READ{"chat: macro.txt not read, the macros start empty: {}"};
// A notice from the server, its type and text.
inline constexpr support::Logged NOTICE{"chat: notice {} {}"};

}  // namespace logged::chat
