// The log lines of siege that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::siege {

// The first hole takes the request's label and the second its bytes as a hex list, as in "siege:
// gate list ([C1, 04, B3, 01])".
inline constexpr support::Logged SENT{"siege: {} ({})"};
inline constexpr support::Logged SENIOR{"siege: the Senior's window"};
inline constexpr support::Logged GUARD{"siege: the Guardsman's window, asking the status"};
inline constexpr support::Logged TALK_ENDED{"siege: the talk ended, the windows close"};
inline constexpr support::Logged WINDOW_CLOSED{"siege: window closed, the talk ends"};
inline constexpr support::Logged SHORT_ANSWER{"siege: answer {} of {} bytes is too short (at least {}), dropped"};
inline constexpr support::Logged SYSTEM_LINE{"siege: system line {}"};
inline constexpr support::Logged STORE_TAX{"siege: tax rate type {} {}%"};
// The one hole takes a whole debug form, such as "Mark(1, 1)". The other siege lines share this
// prefix, so a test has to look at what fills the hole to know which line it has.
inline constexpr support::Logged RECORD{"siege: {}"};
inline constexpr support::Logged THRONE{"siege: the throne {} the hero"};

}  // namespace logged::siege
