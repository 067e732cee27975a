// The log lines of chatwin that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::chatwin {

// A chat history that cannot be read is kept aside whole.
inline constexpr support::Logged HISTORY_KEPT_ASIDE{"chat: history of {} cannot be read; kept as {}, the chat starts empty"};
// A saved chat window place that no screen holds.
inline constexpr support::Logged PLACE_OUT_OF_RANGE{"chat: window place \"{}\" is out of range; the default place is used"};

}  // namespace logged::chatwin
