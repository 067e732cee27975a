// tooltip::ItemHelpPlugin: the item help window (window.hpp): the kind it shows and the system
// that keeps it in step while the game is played. The chat plug-in adds it, since the chat
// line's item help command is what opens it.
#pragma once

#include "engine/app/fwd.hpp"

namespace tooltip {

struct ItemHelpPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace tooltip
