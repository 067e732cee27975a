// The log lines of siege_war that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::siege_war {

inline constexpr support::Logged PACKET{"siege_war: {}"};
inline constexpr support::Logged SENT{"siege_war: {} ({})"};
inline constexpr support::Logged TAB{"siege_war: the siege frame {} TAB"};
inline constexpr support::Logged FRAME_OPENS{"siege_war: the siege frame opens"};

}  // namespace logged::siege_war
