// The log lines of the showcase that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::showcase {

// A figure is placed on its spot.
inline constexpr support::Logged SPOT{"showcase: on Dodiduze's {},{}"};
// A figure and its gear.
inline constexpr support::Logged FIGURE{"showcase: {} in {}"};
// A move of the figure: a plain attack or a cast.
inline constexpr support::Logged ATTACK{"showcase: a plain attack, action {}"};
inline constexpr support::Logged CASTS{"showcase: casts {}"};
// The settings changed on disk.
inline constexpr support::Logged SETTINGS{"showcase: loader.txt now {}"};
// The hand-over.
inline constexpr support::Logged DONE{"showcase: done, on to the login screen"};

}  // namespace logged::showcase
