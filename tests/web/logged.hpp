// The log lines of web that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::web {

// A registration the front refused, its answer escaped and cut.
inline constexpr support::Logged REGISTER_REFUSED{"web: register: {} \"{}"};
// The end of an answer body cut for the log, with its whole length.
inline constexpr support::Logged BODY_CUT{"... ({} bytes)"};

// A news list applied: its items and how many are unread.
inline constexpr support::Logged NEWS_APPLIED{"web: news: {} items, {} unread"};
// News lines the reader left out, the first one escaped.
inline constexpr support::Logged NEWS_LEFT_OUT{"web: news: {} lines left out (the first: {})"};
// The news window opened or closed.
inline constexpr support::Logged NEWS_WINDOW{"web: news window {}"};
// The wheel scrolled the news window.
inline constexpr support::Logged NEWS_WHEEL{"web: news wheel to line {} of {}"};
// A file of pack_get that was not fetched, and why.
inline constexpr support::Logged PACK_LIST_CUT{"web: the pack list names more than {} files; {} more are dropped"};
inline constexpr support::Logged PACK_GET_FAILED{"web: pack get {} failed ({})"};
// pack_get's summary.
inline constexpr support::Logged PACK_GET{"web: pack get: {} of {} files, {} KB in {} s ({} KB/s)"};
// The news icon hides while the full-screen cash shop is open.
inline constexpr support::Logged NEWS_ICON_AWAY{"web: the news icon gives way to the cash shop"};

}  // namespace logged::web
