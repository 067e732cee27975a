// event_times::EventTimesPlugin: event_times::Times and Asking, and while playing the chain of
// key H, the server's answers, the timetable's fallback and the window; Asking settled in
// Last; everything reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace event_times {

struct EventTimesPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace event_times
