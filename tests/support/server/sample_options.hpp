// The sample world as vorn-testserver plays it (and scripts/run.sh shows it): which parts of
// the small world are on and when things arrive. Kept here so that a test can read the
// timetable the tool plays.
#pragma once

#include <chrono>

#include "support/server/world.hpp"

namespace testserver {

// A request that asks the player in a message box waits at most this long for an answer (the
// client closes a trade request's box after about 20 s); the world's requests come at least
// this far apart.
inline constexpr std::chrono::milliseconds SAMPLE_BOX_GAP{20000};

// The world's options: `still` leaves out the timed goings-on (the ball, the poison, the
// archer, the requests, the buffs, the pet and the looks), `alone` keeps the dwellers away.
WorldOptions sample_options(bool still, bool alone);

}  // namespace testserver
