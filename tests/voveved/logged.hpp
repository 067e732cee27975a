// The log lines of the fortress event that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::voveved {

// Each {} stands for one value, and a test passes its values in the same order, with
// support::any_text where the value does not matter. The wording has to match the client's log
// exactly, so change both together.
inline constexpr support::Logged ASKING{"voveved: entered the fortress, asking the state (BD 00)"};
inline constexpr support::Logged STATE{"voveved: occupation {} state {}"};
inline constexpr support::Logged BATTLE{"voveved: the battle is {}"};
// The middle value is the word "made" or "refused", and the last is the altar's state.
inline constexpr support::Logged CONTRACT_ANSWER{"voveved: contract with altar {}: {} (altar state {})"};
inline constexpr support::Logged RANK{"voveved: our rank {} with {} experience"};
inline constexpr support::Logged AT_ALTAR{"voveved: at altar {} (state {}, {} contracts left)"};
inline constexpr support::Logged REQUEST{"voveved: contract request for altar {} (BD 03)"};
inline constexpr support::Logged LEFT_ALTAR{"voveved: left altar {}, the contract ends"};
inline constexpr support::Logged CHAOS_ASK{"voveved: chaos machine opened, asking the bonus (BD 09)"};
inline constexpr support::Logged CHAOS_BONUS{"voveved: chaos machine bonus +{} %"};
// The last two numbers are the blocked tiles before and after loading, so 0 -> 65536 means that
// the whole map became blocked.
inline constexpr support::Logged WALK{"voveved: walk map {} for occupation {}: {} -> {} tiles blocked"};
inline constexpr support::Logged WALK_MISSING{"voveved: {} missing (tools/voveved-walk-maps.py); the walk map stays"};
// Takes the monster's name, its id, then "hidden" or "back".
inline constexpr support::Logged HIDDEN{"voveved: {} ({}) {}"};
inline constexpr support::Logged BARRIER{"voveved: statue barrier {} (shield {} %)"};
inline constexpr support::Logged SKILL{"voveved: monster {} ({}) uses skill {} on {}: action {}"};
inline constexpr support::Logged NO_SKILL{"voveved: monster {} skill {}: no action for it"};
inline constexpr support::Logged HEROES{"voveved: heroes {}"};

}  // namespace logged::voveved
