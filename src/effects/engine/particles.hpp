// effects::particle_ticks: once per effect tick every particle of the scene moves, grows,
// turns, fades and runs its pattern; dead particles that were drawn leave the list.
#pragma once

#include <cstdint>

#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/world/map.hpp"
#include "vorn/terrain.hpp"

namespace effects {

// One tick of one particle on `terrain` (its draws taken from `roll` in their fixed order).
void tick_particle(Particle& p, const vorn::Terrain& terrain, Roll& roll);
// `ticks` ticks of the whole list, each followed by the removal of the dead that were drawn.
void tick_particles(Scene& scene, std::uint32_t ticks, const vorn::Terrain& terrain, Roll& roll);

// Update, in the effect chain after the effect driver.
void particle_ticks(engine::ecs::Res<Clock> clock, engine::ecs::Res<world::Map> map,
                    engine::ecs::ResMut<Scene> scene, engine::ecs::ResMut<Roll> roll);

}  // namespace effects
