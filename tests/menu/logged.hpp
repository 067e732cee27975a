// The log lines of menu that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::menu {

// A volume slider's value and the gain it gives.
inline constexpr support::Logged AREA_VOLUME{"audio: area {}% gain {:.2f}"};
// An options file that cannot be read.
inline constexpr support::Logged CANNOT_READ{"menu: {} cannot be read"};
// The account deletion page, and whether a browser opened it.
inline constexpr support::Logged DELETE_PAGE{"menu: delete account page ({})"};
// A volume slider's value and the gain it gives.
inline constexpr support::Logged EFFECTS_VOLUME{"audio: effects {}% gain {:.2f}"};
// An options file with what is no option, kept aside.
inline constexpr support::Logged KEPT_ASIDE{"menu: {} {}; kept as {}"};
// The leave's countdown, one line per change of the seconds left.
inline constexpr support::Logged LEAVING_IN{"menu: leaving in {}: {}"};
// A volume slider's value and the gain it gives.
inline constexpr support::Logged MASTER_VOLUME{"audio: master {}%"};
// A volume slider's value and the gain it gives.
inline constexpr support::Logged MUSIC_VOLUME{"audio: music {}% gain {:.2f}"};
// Any word about the options file: a missing one says nothing.
inline constexpr support::Logged OPTIONS_FILE{"options.txt"};
// A volume slider's value and the gain it gives.
inline constexpr support::Logged SOUND_VOLUME{"audio: sound {}% (effects and area) gain {:.2f}"};
// A dead hero's leave waits, said once.
inline constexpr support::Logged WAITS_FOR_RESPAWN{"menu: leaving waits for the respawn"};

}  // namespace logged::menu
