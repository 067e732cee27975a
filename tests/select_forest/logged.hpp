// The log lines of select_forest that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::select_forest {

// One warning a build names every missing picture.
inline constexpr support::Logged PICTURES_MISSING{"select_forest: pictures missing, drawn plain: {}"};
// The shaft hidden or shown again once, as the create window opens or closes.
inline constexpr support::Logged SHAFT_BACK{"select_forest: shaft back"};
// The shaft hidden or shown again once, as the create window opens or closes.
inline constexpr support::Logged SHAFT_OUT{"select_forest: shaft out behind the create window"};
// The style applied once, as the options change, not every frame.
inline constexpr support::Logged SHAFT_SHIMMERS{"select_forest: shaft shimmers, motes drift, rays soft (enhanced)"};
// The style applied once, as the options change, not every frame.
inline constexpr support::Logged SHAFT_STEADY{"select_forest: shaft steady (vanilla)"};

}  // namespace logged::select_forest
