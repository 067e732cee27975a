// The log lines of the events module that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::events {

// A walk frame whose count names more rectangles than it holds.
inline constexpr support::Logged SHORT_WALK{"events: walk frame names {} rectangles but holds {}: only those are read"};
// A Dizizi gate announced, its owner in debug form.
inline constexpr support::Logged GATE{"events: Dizizi gate {} of {} appears ({})"};
// Too many gate names waiting.
inline constexpr support::Logged GATES_FULL{"events: {} gate names wait already: the oldest is dropped"};
// A castle state logged when it changes.
inline constexpr support::Logged CASTLE_STATE{"events: castle state {}, {} s, {}/{}"};
// The result of a match and the one skipped after the hero's death.
inline constexpr support::Logged RESULT{"events: result {}"};
inline constexpr support::Logged SKIPPED{"events: Zeruz Ozedar result after the hero's death skipped: its box came at the death"};

// A box whose text the game data lacks, left out.
inline constexpr support::Logged NO_TEXT{"events: {}: its text is missing from the game data, no box shown"};

// The Zeruz Ozedar ring whose fall the smoke warns of, or none.
inline constexpr support::Logged RING_WARNED{"events: Zeruz Ozedar ring warned: {}"};
// The floor pieces that stand, with the stages down as three bits.
inline constexpr support::Logged FLOOR_DRAWN{"events: Zeruz Ozedar floor pieces drawn {} (stages down {})"};

}  // namespace logged::events
