// The kicked ball's bounce and roll (internal to the actors module).
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "vocab/actors/actor.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"

namespace world {
struct Map;
}

namespace actors {

// Runs the whole 25 Hz ticks of `dt` seconds, carrying the rest into the next frame.
void ball_ticks(Ball& b, float dt);
// Roll about x, then pitch about y, then yaw about z.
glm::quat ball_rotation(const Ball& b);

void balls(engine::ecs::Res<engine::time::Time<>> time, std::optional<engine::ecs::Res<world::Map>> map,
           engine::ecs::Query<engine::ecs::Mut<Ball>, engine::ecs::Mut<engine::render::Transform>> q);

}  // namespace actors
