// effects::raven_fx: the raven pet's strike as it asks for it (ambience::RavenFx): embers where
// a dive starts, with the swoop's model on its first frame; the wind model along a dive high
// above its owner; sparks on the bones of a burst being cast; spirits homing on its target.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "effects/engine/records.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/ambience/raven_fx.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

// The base direction (0, -1, 0) tilted about x by `tilt`, then turned about z by `heading`.
glm::vec3 tilted_heading(float tilt, float heading);
// The turn about x by ax, then about y by ay, then about z by az (degrees).
glm::quat turned_xyz(glm::vec3 degrees);

// One ember of a dive at `at`: three draws (heading, speed, width).
J raven_ember(Roll& roll, glm::vec3 at);
// One homing spirit of a burst from `at` toward `target`: two draws (tilt, heading).
J raven_spirit(Roll& roll, glm::vec3 at, float heading, engine::ecs::Entity target);

// Update, while playing, in the read phase.
void raven_fx(Fxs fxs, engine::ecs::ResMut<Roll> roll, engine::ecs::MessageReader<ambience::RavenFx> asked);

}  // namespace effects
