// effects::tanker_shots: each effects::TankerShot message of the fortress event becomes a shot
// (kind 17) that flies onto its tile from 800 above and 800 aside, lands and burns.
#pragma once

#include <cstdint>
#include <utility>

#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/effects/asks.hpp"

namespace effects {

// Where a shot of `shooter` starts and the unit heading to 100 above `target`: from the west for 62,
// from the east for 183, else from the north.
std::pair<glm::vec3, glm::vec3> tanker_start(glm::vec3 target, std::uint8_t shooter);

// Update, while playing, after the clock and before the tick driver.
void tanker_shots(Fxs fxs, engine::ecs::MessageReader<TankerShot> shots);

}  // namespace effects
