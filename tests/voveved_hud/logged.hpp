// The log lines of the fortress HUD, its opening scene and its effects that tests read, as the
// client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::voveved_hud {

inline constexpr support::Logged PANEL{"voveved: panel {}"};
inline constexpr support::Logged NOTICE_PAGE{"voveved: mission notice page {}"};
inline constexpr support::Logged BANNER{"voveved: result banner ({})"};
inline constexpr support::Logged HEROES_BOX{"voveved: heroes box, {} heroes"};
inline constexpr support::Logged INTRO_STARTS{"voveved: intro starts"};
inline constexpr support::Logged INTRO_STEP{"voveved: intro step {} {}"};
inline constexpr support::Logged INTRO_DONE{"voveved: intro done"};
inline constexpr support::Logged INTRO_ENDS{"voveved: intro ends ({} staged monsters go)"};
inline constexpr support::Logged STRIKE{"effects: voveved monster {} ({}) skill effect at {}"};
inline constexpr support::Logged STATE{"voveved: occupation {} state {}"};

}  // namespace logged::voveved_hud
