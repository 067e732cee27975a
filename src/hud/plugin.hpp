// hud::HudPlugin: the HUD's plug-in. Its build step (hud/plugin.cpp) lists the HUD's
// resources, messages and systems; the systems are declared in hud/hud.hpp and hud/play.hpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace hud {

// Inserts Display, Typing and BoldFont (unless present); registers the Looted message, fonts
// (Startup), slide_bar (First), note_world (on entering and on leaving Playing) and layout
// (PostUpdate, HudLayout).
struct HudPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace hud
