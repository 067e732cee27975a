// effects::EffectsPlugin: the effect engine's resources, messages and systems (clock, buffs,
// bombs, the tick driver, particles and joints, camera shake, sprite batches, clearing). The
// types other modules read are in vocab/effects/.
#pragma once

#include "engine/app/fwd.hpp"

namespace effects {

struct EffectsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace effects
