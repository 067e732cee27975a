// events::EventsPlugin: the event maps' state (events::Events), and while playing one Update
// chain: the server's event frames (in the set events::sets::EventPackets) and the event
// windows; the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace events {

struct EventsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace events
