// The log lines of party that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::party {

// The party list's cards as they are built, once per change.
inline constexpr support::Logged CARDS{"party: list {} cards [{}]"};
// The party's members as a list frame gives them, names escaped.
inline constexpr support::Logged LIST{"party: list {} [{}]"};
// Where the party list stands, once per change of place or size.
inline constexpr support::Logged AT{"party: list at {},{} px, {:.2f} px a unit{}"};
// A window covers the list's place: the list hides, once.
inline constexpr support::Logged HIDDEN{"party: list hidden, a window covers its place"};
// A preferences file that could not be written.
inline constexpr support::Logged NOT_SAVED{"party: settings not saved"};
// The bad entries of a preferences file, in one line, and the copy of the file kept aside.
inline constexpr support::Logged UNREADABLE{"party: {} holds {} unreadable entries, skipped ({}); kept as {}"};

}  // namespace logged::party
