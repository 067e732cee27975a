// The log lines of trade that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::trade {

// The ledger's account of what a trade gave and got.
inline constexpr support::Logged GAVE{"trade: gave {} ({})"};
// The ledger's account of what a trade gave and got.
inline constexpr support::Logged GOT{"trade: got {} slot {}"};
// An offered item the server kept after a failed trade.
inline constexpr support::Logged SERVER_KEPT{"trade: {} ({}) is not in the inventory the server sent after the trade ({}, result {}): the server kept it"};

}  // namespace logged::trade
