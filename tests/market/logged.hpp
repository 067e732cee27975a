// The log lines of market that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::market {

// A frame from the server that is cut short or does not decode, dropped whole.
inline constexpr support::Logged FRAME_DROPPED{"market: 7C {:02X} frame dropped"};
// A result whose outcome the client does not know, with the server's text escaped.
inline constexpr support::Logged UNKNOWN_RESULT{"market: result of 7C {:02X}: ? {}"};
// A result that comes while the market is shut, which changes nothing and asks nothing.
inline constexpr support::Logged SHUT_RESULT{"market: result of 7C {:02X} while the market is shut: dropped"};
// A result while no request awaits one, which leaves a batch under way as it was.
inline constexpr support::Logged UNAWAITED_RESULT{"market: result of 7C {:02X} with nothing awaited: no step of the batch"};
// A request the server never answered, given up so that the queue goes on.
inline constexpr support::Logged NO_RESULT{"market: no result after"};

// A listing's own chip on My Listings: "withdraw" or "collect" and the listing's id.
inline constexpr support::Logged SINGLE{"market: {} #{}"};

// A web answer with a status other than 200, which changes nothing.
inline constexpr support::Logged FRONT_ANSWERED{"market: front answered {}"};
// The store lists read from the front, with the server label.
inline constexpr support::Logged STALLS_READ{"market: {} stall listings of {} read"};
// A store list longer than the market keeps, said once with the most kept.
inline constexpr support::Logged STALLS_CUT{"market: the front's store list holds more than {} rows; the rest are left out"};
// The hero's own store matched to the bag.
inline constexpr support::Logged MY_STALL{"market: my stall: {} items in the bag priced in Kessa Gold, {} priced otherwise"};

// The talk with the clerk is over while the market's window is up: the window and the bag go.
inline constexpr support::Logged TALK_ENDED{"market: the talk ended, the window and the bag close"};
// The market's state is emptied because its window is gone.
inline constexpr support::Logged CLOSED{"market: closed"};

// A developer step that finds nothing to act on, with its command word.
inline constexpr support::Logged DEV_NOTHING{"market: dev {}: nothing to do"};
// A developer step whose command the market does not know.
inline constexpr support::Logged DEV_UNKNOWN{"market: dev step {} unknown"};
// A store seller's name from the front that is no character name: no whisper.
inline constexpr support::Logged NOT_A_NAME{"market: the stall's seller {} is not a character name; no whisper"};

}  // namespace logged::market
