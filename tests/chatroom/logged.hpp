// The log lines of chatroom that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::chatroom {

// A room past the cap on room threads: its link is closed at once.
inline constexpr support::Logged NOT_JOINED{"chatroom: room {} is not joined: too many connections under way"};

}  // namespace logged::chatroom
