// The log lines of drops that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::drops {

// A drop the server marks as just dropped falls in.
inline constexpr support::Logged FALLING_IN{"drop {} at {}: {}, falling in"};
// A pick-up the full bag refuses.
inline constexpr support::Logged HOPS{"drops: {} hops, inventory full"};
// The server's refusal of a pick-up (C3 22 FF).
inline constexpr support::Logged PICK_REFUSED{"drops: pick up refused"};

// Drops past the most the client keeps in view, said once.
inline constexpr support::Logged DROPS_CAPPED{"drops lie in view already"};
}  // namespace logged::drops
