// The log lines of audio that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::audio {

// A sound dropped for a busy voice, once while it stays busy.
inline constexpr support::Logged BUSY{"audio: busy {}, dropped until it ends (one voice per file)"};
// The loops wished for while muted, said as the wish changes.
inline constexpr support::Logged LOOPS_MUTED{"audio: loops {} (muted)"};
// A sound file that is missing, warned once per path.
inline constexpr support::Logged MISSING{"audio: missing {}"};
// The music chosen, logged as it changes, not every frame.
inline constexpr support::Logged MUSIC_NONE{"audio: music none (muted)"};
// A sound the mixer plays.
inline constexpr support::Logged PLAY{"audio: play {}"};
// A sound path refused, such as one outside the data folder.
inline constexpr support::Logged REFUSED{"audio: refused"};

}  // namespace logged::audio
