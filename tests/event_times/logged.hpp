// The log lines of event_times that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::event_times {

// The timetable's answer for an event the server left unanswered.
inline constexpr support::Logged FALLBACK{"event_times: no reply for {} in {} s, the 1x timetable says {}"};

}  // namespace logged::event_times
