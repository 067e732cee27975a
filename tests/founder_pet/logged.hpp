// The log lines of founder_pet that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::founder_pet {

// The panda asks the server for a drop.
inline constexpr support::Logged ASKS{"founder_pet: asks for {} {} (try {})"};
// The panda gives up a drop, and why.
inline constexpr support::Logged GIVES_UP{"founder_pet: gives up on {} {} at {} ({})"};
// An item the pick-up settings leave to the hero, said once while it lies.
inline constexpr support::Logged LEAVES_ITEM{"founder_pet: leaves item {} {} at {} (not on the pickup list)"};

}  // namespace logged::founder_pet
