// The log lines of the skills that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::skills {

// A cast's log line names the monsters around its target: count and range.
inline constexpr support::Logged MONSTERS_WITHIN{" {} monsters within {} of it"};

}  // namespace logged::skills
