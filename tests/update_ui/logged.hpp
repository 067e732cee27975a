// The log lines of update_ui that tests read (see support::Logged); the updater's own lines
// are in tests/update/logged.hpp.
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::update_ui {

// The panel shown: its title, its buttons and where they are, its scale.
inline constexpr support::Logged WINDOW{"update: window \"{}\" with {} (x{:.2f})"};
// The login form hidden under the update panel, or back.
inline constexpr support::Logged FORM{"update: the login's form {} the window"};

}  // namespace logged::update_ui
