// The log lines of audio that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::audio {

// A sound the mixer plays.
inline constexpr support::Logged PLAY{"audio: play {}"};

}  // namespace logged::audio
