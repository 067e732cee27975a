// effects::EffectDevPlugin: the developer's effect runs (VORN_FX: the hero casts skills in
// turn) and sample effects (VORN_FX_KINDS: one of each listed kind kept beside the hero).
#pragma once

#include "engine/app/fwd.hpp"

namespace effects {

struct EffectDevPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace effects
