// The effects other modules ask for by message: map flames (kind 10), landed medals (two
// ground cracks), mist puffs, the castle air's flares and the spirits around a character. Each
// system keeps no state: what it spawns then runs on the engine's ticks.
#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "effects/engine/records.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

// The ground direction of a heading in degrees: (sin a, -cos a, 0).
glm::vec3 heading_dir(float degrees);

// The mist puff of `m`; takes its seven draws whether or not the scene then has room.
Particle mist_puff(Roll& roll, const Mist& m);
// One pair of spirit ribbons (80 and 20 wide) circling `of` at `at`, on one random quarter
// heading: one draw.
std::array<J, 2> spirit_pair(Roll& roll, engine::ecs::Entity of, glm::vec3 at);
// The flare ribbon rising around `at`; two draws.
J flare_ribbon(Roll& roll, glm::vec3 at);

// Update, while playing, in the read phase.
void map_flames(Fxs fxs, engine::ecs::MessageReader<MapFlame> flames);
void medals(Fxs fxs, engine::ecs::MessageReader<MedalLands> landed);
void mists(Fxs fxs, engine::ecs::ResMut<Roll> roll, engine::ecs::MessageReader<Mist> puffs);
void flares(Fxs fxs, engine::ecs::ResMut<Roll> roll, engine::ecs::MessageReader<Flare> asked);
void persona_spirits(Fxs fxs, engine::ecs::ResMut<Roll> roll, engine::ecs::MessageReader<PersonaSpirits> asked,
                     engine::ecs::Query<const engine::render::Transform> bodies);

}  // namespace effects
