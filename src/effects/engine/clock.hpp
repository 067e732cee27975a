// The effect clock system (25 Hz ticks into the scene's tick stamp and per-tick lists) and the
// camera shake (the orbit camera tilted by effects::Quake, which then dies away).
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// One frame of the clock with the scene: on a frame with ticks the scene's stamp becomes the
// total and its ground marks, cylinders and lights are emptied (their storage kept).
void tick_clock(Clock& clock, Scene& scene, float delta);

// Update, first of the effect chain.
void clock(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::ResMut<Clock> clock,
           engine::ecs::ResMut<Scene> scene);

// The shake amount after `delta` seconds: a fifth of itself every 0.04 s.
float settle(float degrees, float delta);
// The camera's rotation tilted by `degrees` about its own X axis.
glm::quat tilted(glm::quat rotation, float degrees);

// What the shake left on the camera last frame, so a camera that nobody placed since is not
// tilted twice.
struct ShakeMemory {
    std::optional<glm::quat> placed;  // the rotation before the tilt
    std::optional<glm::quat> shown;   // the rotation the tilt left
};

// PostUpdate, just before the sprite batches.
void quake(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::ResMut<Quake> quake,
           engine::ecs::Query<engine::ecs::Mut<engine::render::Transform>, engine::ecs::With<player::OrbitCam>> camera,
           engine::ecs::Local<ShakeMemory> memory);

}  // namespace effects
