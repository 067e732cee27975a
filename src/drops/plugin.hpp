// drops::DropsPlugin: the items and money lying in view. Its resources (Drops, HoveredDrop,
// ShowNames), the Hop message, the drop under the pointer in PreUpdate, and in Update the
// server's reports, hops, falls, labels, the lit model and the pick-ups (plugin.cpp).
#pragma once

#include "engine/app/fwd.hpp"

namespace drops {

struct DropsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace drops
