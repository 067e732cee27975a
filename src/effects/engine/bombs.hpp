// Explosions: effects::bomb (a flash, sparks and an explosion point whose sound the tick
// driver plays) and effects::bombs, which shows every effects::Bomb message of the frame.
#pragma once

#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

// An explosion at `point`: its flash and 20 sparks 80 above it, and that point among the
// explosion points (so its sound plays once, with the others of the frame).
void bomb(Scene& scene, Roll& roll, glm::vec3 point);

// An explosion's flash at `at` in `colour`; `sounded` also puts its point among the explosion
// points, whose sound the tick driver plays.
void flash_at(Scene& scene, glm::vec3 at, glm::vec3 colour, bool sounded = true);

// Update, in the effect chain.
void bombs(engine::ecs::ResMut<Scene> scene, engine::ecs::MessageReader<Bomb> bombs, engine::ecs::ResMut<Roll> roll);

}  // namespace effects
