// The winged flyers' flight: the body bobs, leans into its motion and sways about a pivot, and
// the legs stay tucked, all in the model's pose (internal to the actors module).
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vorn/bmd.hpp"

namespace actors {

// The tucked bones' rotations: each folds by its angle (up to 30 % less while moving) and
// sways 6 degrees out of phase with its neighbour. `t` is in seconds.
std::vector<vorn::Override> flight_pose(std::span<const std::pair<std::uint32_t, float>> bones, float blend, float t);

// The body transform: turned about the pivot height by the lean and sway, risen by the bob
// (20 world units whatever `scale_z`).
glm::mat4 flight_body(float blend, float t, float scale_z, float pivot);

// One frame of one flyer: `dt` seconds of the frame, `elapsed` seconds since start.
void fly_one(Flying& f, const Actor& a, assets::Animated& anim, const engine::render::Transform& t, float dt,
             float elapsed);

void fly(engine::ecs::Res<engine::time::Time<>> time,
         engine::ecs::Query<const Actor, engine::ecs::Mut<assets::Animated>, const engine::render::Transform,
                            engine::ecs::Mut<Flying>>
             flyers);

}  // namespace actors
