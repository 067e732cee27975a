// The game menu's plug-in: the options record, the menu's systems in their order, and the
// clean-up when play ends.
#pragma once

#include "engine/app/fwd.hpp"

namespace menu {

// Inserts the options record (read once from the options file), the wait of a return to
// character selection, the Move list and the overlays' cover; registers the menu's systems.
struct MenuPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace menu
