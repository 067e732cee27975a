// ui::UiPlugin, the UI toolkit's plug-in; its build step (ui/plugin.cpp) lists the toolkit's
// resources, messages and systems, declared in ui/ui.hpp and the headers it gathers.
#pragma once

#include "engine/app/fwd.hpp"

namespace ui {

// Registers the toolkit's resources, messages and systems; all systems but ui::zoom_dialogs and
// ui::reset run only in the playing screen.
struct UiPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace ui
