// The spawning routines the effect systems and the developer runs share: a local cast without a
// server (practice), a meteor dropped near a point (meteor_at) and the light of an effect model
// (set_model_light in kinds.hpp, set_light in fx.hpp). spawn_fx is in fx.hpp, debris_as in
// shapes.hpp.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "net/event.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

// Where a local cast aims: 300 ahead of the caster in the ground plane, toward -y when its
// facing has no ground part; at the caster's height.
glm::vec3 practice_aim(const engine::render::Transform& caster);

// A cast of `skill` queued on `caster` as though the server had reported it (skill 51 with a
// target also nocks an ice arrow, skill 24 fires a volley); the queued cast's entity.
engine::ecs::Entity practice(Fxs& fxs, std::uint16_t skill, engine::ecs::Entity caster,
                             const engine::render::Transform& caster_at, std::optional<engine::ecs::Entity> target,
                             const net::WornSet& look);

// A meteor that falls onto `point` from 400 above and 130 to 161 beside it; its effect.
engine::ecs::Entity meteor_at(Fxs& fxs, Roll& roll, glm::vec3 point);

}  // namespace effects
