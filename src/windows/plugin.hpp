// The game windows' plug-in: the window state, the top camera and its OnTop observer, the
// NPC talk answers and the pointer-over-window test.
#pragma once

#include "engine/app/fwd.hpp"

namespace windows {

// Inserts Open and Hero; spawns the top camera and the observer that hands it to every node that gets
// OnTop.
struct WindowsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace windows
