// effects::EffectsPlugin: the effect clock, the random draw, the buffs and the bursts. The types
// other modules read are in vocab/effects/effects.hpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace effects {

struct EffectsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace effects
