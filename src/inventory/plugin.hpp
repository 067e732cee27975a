// The inventory's plug-in: the hero's items kept in step with the server's events, the potion
// rules and the quick-potion keys.
#pragma once

#include "engine/app/fwd.hpp"

namespace inventory {

struct InventoryPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace inventory
