// The log lines of net that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::net {

// The leave was answered, not timed out.
inline constexpr support::Logged LET_US_GO{"net: the server let us go in"};
// A character list cut short.
inline constexpr support::Logged LIST_TOO_SHORT{"net: character list of {} bytes too short for its {} record(s), left out"};
// The leave waited out its time.
inline constexpr support::Logged NO_LOGOUT_ANSWER{"net: no answer to the logout in"};
// The writer's end closing the line.
inline constexpr support::Logged OUR_SIDE_CLOSED{"net: our side of the game server line closed"};
// The verdict on the server's proof of identity.
inline constexpr support::Logged PROOF{"net: server proof: ours {}, signed {} -> {}"};

}  // namespace logged::net
