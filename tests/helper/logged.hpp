// The log lines of helper that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::helper {

// A potion the helper drank for mana: its slot, then its name and the mana's share.
inline constexpr support::Logged MANA_POTION{"helper: mana potion, slot {} ("};
// Worn gear the helper cannot pay to mend, said once a minute.
inline constexpr support::Logged NEEDS_REPAIR{"helper: slot {} needs repair, {} of {}"};

// The verdict on a drop in view, said when it changes: id, tile, distance, the hero's tile,
// the verdict and why the settings want it.
inline constexpr support::Logged DROP{"helper: drop {} at {} ({} from {}): {}"};
// A drop gone from view with its last verdict.
inline constexpr support::Logged DROP_GONE{"helper: drop {} gone (last: {})"};
// A Dark Raven order sent: the order, the one in force, the try.
inline constexpr support::Logged RAVEN_ORDER{"helper: raven order {} sent (in force {}, try {})"};
// A skill slot that followed a weapon change.
inline constexpr support::Logged WEAPON_CHANGED{"helper: weapon changed, {} {} ({}) -> {} ({})"};
// Heal on the hero and on a party member.
inline constexpr support::Logged HEAL_US{"helper: heal 26 on us at life {}%"};
inline constexpr support::Logged HEAL_PARTY{"helper: heal party {} ({}) at life {}%"};
// Following the party leader starts.
inline constexpr support::Logged FOLLOW_ON{"helper: follow party leader on, {} at {}"};
// A walk after the leader: his tile, the hero's.
inline constexpr support::Logged FOLLOW_WALK{"helper: following the leader to {} from {}"};

// The raven's state the server reports, held: the order, the target.
inline constexpr support::Logged RAVEN_HOLDS{"helper: raven holds order {} target {}"};
// The summon cast again while none is out, and a buff cast on the summon: skill, creature id.
inline constexpr support::Logged AUTO_SUMMON{"helper: auto summon {}, none out"};
inline constexpr support::Logged BUFF_SUMMON{"helper: buff summon {} on {}"};
// A walk of the hero starts: the tile it starts from, then the monsters in reach.
inline constexpr support::Logged WALK_FROM{"helper: walk from {}, "};

}  // namespace logged::helper
