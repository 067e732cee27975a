// The log lines of actors that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::actors {

// The trace of a newly made monster coming into view.
inline constexpr support::Logged APPEARS{"monster {} appears"};
// A monster number the tables do not know.
inline constexpr support::Logged NO_MODEL{"no model for monster type {}"};
// Warned once as the view fills up.
inline constexpr support::Logged VIEW_FULL{"newcomers are not shown"};

// A monster's walk as the client plans it: searched, or straight steps past the bounds.
inline constexpr support::Logged WALKS{"monster {} ({}) walks {},{} -> {},{}, {} steps"};
// An actor the server's walk starts more than two tiles from, put on the walk's start.
inline constexpr support::Logged CATCHES_UP{"actors: {} catches up from {},{} to {},{} before its next walk"};
// The server spoke of an id the client has no actor for (warned once in 10 s an id).
inline constexpr support::Logged UNKNOWN{"actors: unknown id {} {}: its add never reached us or was dropped"};
// A death played, with the seconds it waited for its blow's number.
inline constexpr support::Logged DIES_AFTER{"actors: {} dies after {}s"};
// A hovered actor's name tag, told once a hover and when it turns while hovered.
inline constexpr support::Logged TAG_HOVERED{"actors: name box {} while hovered ({})"};
}  // namespace logged::actors
