// effects::EffectLooksPlugin: the looks that follow characters, equipment and projectiles
// (arrows, weapon tips and lights, wings, blurs, auras, tints, gear glows, mounts, marks, the
// ground marker) and the level-up, teleport and quest-reward bursts.
#pragma once

#include "engine/app/fwd.hpp"

namespace effects {

struct EffectLooksPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace effects
