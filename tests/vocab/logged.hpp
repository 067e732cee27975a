// The log lines of the vocabulary that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::vocab {

// The web front's stages as they change, names escaped.
inline constexpr support::Logged STAGES{"menu: the front's stages: {}"};

}  // namespace logged::vocab
