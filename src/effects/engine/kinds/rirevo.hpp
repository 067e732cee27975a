// effects::rirevo::tick, the per-tick run of the Rirevo effects (kind 85). Only the homing skull
// of the Rirevo attack looks is built; the other Rirevo effects wait out their life.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "effects/engine/fx.hpp"

namespace effects::rirevo {

inline constexpr std::uint8_t SKULL = 0;

// One tick of a kind-85 effect from a copy of its fields as they stood before the tick; the
// fields are written back into `fx`. `hero_at` is the hero's position, or the effect's own.
// True ends the effect now.
bool tick(FxRun& run, Fx& fx, kinds::RirevoEffect fields, glm::vec3 hero_at);

}  // namespace effects::rirevo
