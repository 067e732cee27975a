// The log lines of ambience that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::ambience {

// The aurora's look, once on each change.
inline constexpr support::Logged AURORA{"ambience: enhanced aurora {}"};
// Every 25th mist puff, where and of which kind.
inline constexpr support::Logged MIST_PUFF{"ambience: mist puff {} at [{}] ({})"};
// The fortress weather rolled, said at each roll.
inline constexpr support::Logged ROLLED{"ambience: Voveved weather"};
// A thunder of the enhanced storm.
inline constexpr support::Logged THUNDER{"ambience: Vadur Uvuror thunder (enhanced)"};

}  // namespace logged::ambience
