// The game windows' plug-in: the windows' state (open windows, hero facts, vault, pointed
// verbs, pictures, the pointer-over-window flag), the top camera and its OnTop observer, and
// every system of the game windows in its schedule and order; the reset on leaving the world.
#pragma once

#include "engine/app/fwd.hpp"

namespace windows {

// Inserts the windows' resources (keeping any already there), spawns the top camera and the
// observer that hands it to every node that gets OnTop, and adds the windows' systems.
struct WindowsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace windows
