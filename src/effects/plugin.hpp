// effects::EffectsPlugin: the effect module, as four plug-ins of its parts: the effect engine
// (engine/), the looks of characters, gear and arrows (looks/), the effects asked for by
// events and maps (events/) and the developer's samples (dev/). See README.md beside it.
#pragma once

#include "engine/app/fwd.hpp"

namespace effects {

struct EffectsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace effects
