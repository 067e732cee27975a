// The log lines of pings that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::pings {

// An edge arrow shown or hidden, said once as it changes.
inline constexpr support::Logged ARROW_TO{"pings: arrow to {}'s marker"};
// A ping the chat's pace drops.
inline constexpr support::Logged DROPPED{"pings: ping dropped (one chat line a second)"};
// A ping from someone not in the party.
inline constexpr support::Logged NOT_IN_PARTY{"pings: {} from {}, not in our party: ignored"};
// An edge arrow shown or hidden, said once as it changes.
inline constexpr support::Logged NO_ARROW{"in view: no arrow"};
// The server said our own ping back: no second mark.
inline constexpr support::Logged OWN_BACK{"pings: our own {} came back"};
// Our ping's tag line sent to the party.
inline constexpr support::Logged SENT{"pings: sent {}"};
// A member's ping too soon after the last.
inline constexpr support::Logged THEIRS_THROTTLED{"pings: {}'s {} throttled"};
// A ping too soon after the last.
inline constexpr support::Logged THROTTLED{"pings: ping throttled (one per 2 s)"};
// A developer script step that places nothing.
inline constexpr support::Logged VORN_PINGS{"pings: VORN_PINGS {} -> nothing"};

}  // namespace logged::pings
