// bone_lights::BoneLightsPlugin: glowing lights that follow the bones of the monsters that
// carry them, pulse together and fade out with their monster.
#pragma once

#include "engine/app/fwd.hpp"

namespace bone_lights {

struct BoneLightsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace bone_lights
