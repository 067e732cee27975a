// The log lines of helper that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::helper {

// A potion the helper drank for mana: its slot, then its name and the mana's share.
inline constexpr support::Logged MANA_POTION{"helper: mana potion, slot {} ("};
// Worn gear the helper cannot pay to mend, said once a minute.
inline constexpr support::Logged NEEDS_REPAIR{"helper: slot {} needs repair, {} of {}"};

}  // namespace logged::helper
