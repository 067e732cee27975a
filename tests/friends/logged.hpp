// The log lines of friends that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::friends {

// A dry run's letter: its text, not sent.
inline constexpr support::Logged DRY_LETTER{"friends: letter not sent (VORN_LETTER_DRY), text \"{}\""};

// Letters past the box's size, said once.
inline constexpr support::Logged LETTERS_CAPPED{"the letter box holds"};
// A room's members past the most it keeps, with the first one left out.
inline constexpr support::Logged MEMBERS_CAPPED{"members; {} and later ones are not kept"};
}  // namespace logged::friends
