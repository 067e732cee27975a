// effects::revavo_bubbles: on Revavo, the underwater map (map 7), a stream of bubbles rises
// from every player character's head for one second in every ten.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/records.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

inline constexpr std::uint16_t REVAVO_MAP = 7;

// The hero and the actors with a posed model, which may bubble or make rings.
using Characters = engine::ecs::Query<const engine::render::Transform, const assets::Animated,
                                      engine::ecs::Opt<const actors::Actor>, engine::ecs::Opt<const assets::Fade>,
                                      engine::ecs::Or<engine::ecs::With<player::Player>, engine::ecs::With<actors::Actor>>>;

// A player character not faded out: monsters and NPCs never bubble or make footstep rings.
bool breathes(const actors::Actor* actor, const assets::Fade* fade);

// One bubble at `at`: two draws (size, then life).
Particle bubble(Roll& roll, glm::vec3 at);

// Update, while playing, in the tick phase.
void revavo_bubbles(Fxs fxs, engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Roll> roll, Characters characters);

}  // namespace effects
