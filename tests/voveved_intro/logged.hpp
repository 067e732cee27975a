// The log lines of the fortress opening scene that tests read (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::voveved_intro {

inline constexpr support::Logged STARTS{"voveved: intro starts"};
inline constexpr support::Logged ENDS{"voveved: intro ends ({} staged monsters go)"};
inline constexpr support::Logged LEFT_ALONE{"voveved: intro leaves {} ids alone that real objects hold now"};

}  // namespace logged::voveved_intro
