// The log lines of the tower event's module that tests read (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::daredor {

// A D1 frame too short for its sub-code: sub-code, length, the shortest.
inline constexpr support::Logged SHORT_FRAME{"daredor: D1 {:02X} frame of {} bytes dropped (at least {})"};
inline constexpr support::Logged INFO_IGNORED{"daredor: state info {} ignored (a box is up or the machine turns)"};
inline constexpr support::Logged INFO{"daredor: state info state {} detail {} enter {} users {} remain {} s"};
inline constexpr support::Logged REFUSED{"daredor: enter refused ({}): GlobalText {}"};
inline constexpr support::Logged REFUSED_BEFORE{"daredor: Enter refused before asking: GlobalText {}"};
inline constexpr support::Logged TURNS{"daredor: the machine turns"};
inline constexpr support::Logged ENTER_AT{"daredor: enter request at frame {}"};
inline constexpr support::Logged NO_TOWER_FILES{"daredor: no EncTerrain40/401.att in {}: the tower's walk map stays closed"};
inline constexpr support::Logged SHOT{"daredor: direction {}: the camera flies to ({},{})"};
inline constexpr support::Logged SHOT_ENDS{"daredor: direction ends (state {} detail {})"};
inline constexpr support::Logged FALLS{"daredor: the hero falls"};
inline constexpr support::Logged FALL_ENDS{"daredor: the hero's fall ends (state {} detail {})"};

}  // namespace logged::daredor
