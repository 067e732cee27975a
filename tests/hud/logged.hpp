// The log lines of hud that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::hud {

// The buff row built, once while it stays.
inline constexpr support::Logged BUFF_ROW{"hud: buffs ["};
// Warned once as the damage numbers fill up.
inline constexpr support::Logged NUMBERS_FULL{"damage numbers show already"};
// A buff-runs file with lines that are not runs.
inline constexpr support::Logged RUNS_BAD_LINES{"{} holds {} lines that are not runs"};
// Zen the hero picked up, reported as loot.
inline constexpr support::Logged PICKED_UP{"hud: picked up {} zen"};

}  // namespace logged::hud
