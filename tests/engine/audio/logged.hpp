// The log lines of engine/audio that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::engine_audio {

// A sound file cut short.
inline constexpr support::Logged DATA_PAST_END{"audio: {}: data chunk of {} bytes runs past the end"};
// A sound file the mixer cannot play.
inline constexpr support::Logged SAMPLE_BITS{"audio: {}: {}-bit samples"};

}  // namespace logged::engine_audio
