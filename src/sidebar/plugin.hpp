// The sidebar's plug-in: the state read from "sidebar.txt", the tracker, the target and the
// strip drag, the tab pictures at start-up and the chain of systems while playing.
#pragma once

#include "engine/app/fwd.hpp"

namespace sidebar {

struct SidebarPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace sidebar
