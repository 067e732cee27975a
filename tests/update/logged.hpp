// The log lines of update that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::update {

// A link that is no web address, or no browser to open it.
inline constexpr support::Logged NO_BROWSER{"update: no browser for "};
// A link handed to the browser.
inline constexpr support::Logged BROWSER_OPENED{"update: the browser opened at"};

}  // namespace logged::update
