// The log lines of player_info that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::player_info {

// The card switch reports each step it takes.
inline constexpr support::Logged CARD_NO_BUTTON{"player_info: VORN_PLAYER_CARD: no {} button on {}"};
// The card switch reports each step it takes.
inline constexpr support::Logged CARD_OPENS{"player_info: VORN_PLAYER_CARD opens {}"};
// The card switch reports each step it takes.
inline constexpr support::Logged CARD_PRESSES{"player_info: VORN_PLAYER_CARD presses {}"};

}  // namespace logged::player_info
