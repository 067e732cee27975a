// effects::EffectEnginePlugin: the effect engine's resources, messages and systems (clock,
// buffs, cast queue and releases, bombs, the tick driver, particles and joints, camera shake,
// sprite batches, clearing) and the phases every part of the module runs in. The types other
// modules read are in vocab/effects/.
#pragma once

#include "engine/app/fwd.hpp"

namespace effects {

struct EffectEnginePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace effects
