// The log lines of bugreport that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::bugreport {

// What the start-up check made of the last run, with its kind.
inline constexpr support::Logged UNCLEAN{"bugreport: the last run did not end cleanly (kind={})"};
inline constexpr support::Logged SEND_WAS_OFF{"bugreport: not reported: Send anonymous usage stats was off"};
inline constexpr support::Logged CUT_SHORT{"bugreport: not reported: the last run's marker was cut short"};
inline constexpr support::Logged STALE_SIGNAL{"bugreport: a signal note without a run marker dropped"};
inline constexpr support::Logged KEPT{"bugreport: {} kept for the next start"};

// The problem report: the window, its shot, its folder and its post.
inline constexpr support::Logged ASKED{"bugreport: asked by {}"};
inline constexpr support::Logged WINDOW_OPEN{"bugreport: window open at {}"};
inline constexpr support::Logged SHOT_TAKEN{"bugreport: shot taken, {}x{}, {} KB as a {} px JPEG"};
inline constexpr support::Logged SAVED{"bugreport: saved {}"};
inline constexpr support::Logged NOT_SENT{"bugreport: /report not sent ({})"};
inline constexpr support::Logged LEFT_UNSENT{"bugreport: {} report(s) left unsent, sending again"};
inline constexpr support::Logged REPORT_SENT{"bugreport: /report sent as {}"};
inline constexpr support::Logged NOT_OURS{"bugreport: {} is not a report of this client, left alone"};
inline constexpr support::Logged CANT_MAKE{"bugreport: can't make {}: {}"};
inline constexpr support::Logged DRAFT{"bugreport: closed, the text kept as a draft"};

}  // namespace logged::bugreport
