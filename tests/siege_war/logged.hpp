// The log lines of siege_war that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::siege_war {

inline constexpr support::Logged PACKET{"siege_war: {}"};
inline constexpr support::Logged SENT{"siege_war: {} ({})"};
inline constexpr support::Logged TAB{"siege_war: the siege frame {} TAB"};
inline constexpr support::Logged FRAME_OPENS{"siege_war: the siege frame opens"};
inline constexpr support::Logged GATE{"siege_war: gate {} {}"};
inline constexpr support::Logged TALK_ENDED{"siege_war: the talk ended, the window closes"};
inline constexpr support::Logged WINDOW_CLOSED{"siege_war: window closed, the talk ends"};
inline constexpr support::Logged FOES{"siege_war: {} foes, {} cloaked (our side {})"};

}  // namespace logged::siege_war
