// The log lines of combat that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::combat {

// The Arena's ground under the hero, said as it changes.
inline constexpr support::Logged ARENA{"combat: the Arena at {}: {}"};
// Where an arrow ended, at its range or on its target.
inline constexpr support::Logged ARROW_ENDS{"effects: arrow {} ({}) ends {}"};
// An arrow loosed when the wait ran out, not at the bow's frame.
inline constexpr support::Logged ATTACK_TIME{" (AttackTime {})"};
// The fight held back for the server's answers, said once per hold.
inline constexpr support::Logged HOLDING{"combat: {} swings or casts unanswered, holding the next"};
// A player turning murderer, said as the state changes.
inline constexpr support::Logged MURDERER{"combat: player {} is a murderer (state {})"};
// A shot refused for want of arrows, said once in five seconds.
inline constexpr support::Logged NO_ARROWS{"skills: no arrows, refused"};
// Leaving the Arena, said once.
inline constexpr support::Logged OFF_ARENA{"combat: off the Arena (map {}), its free PvP is over"};
// A stuck action cleared, with what held it.
inline constexpr support::Logged STUCK_CLEARED{"combat: stuck action cleared after {:.1f}s ({}: action {} frame {:.1f} of {}, speed {:.2f}; target {}, path {}, dead {})"};

}  // namespace logged::combat
