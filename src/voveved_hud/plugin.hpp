// The fortress event's HUD plug-in: the status panel, the mission notices and the result
// banner with the rank board and hero list, in one Update chain while playing.
#pragma once

#include "engine/app/fwd.hpp"

namespace voveved_hud {

struct VovevedHudPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace voveved_hud
