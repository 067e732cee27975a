// What other subsystems use of the fighting so far: an arrow nocked by a shooter at a target,
// and the multi-arrow volley of Triple Shot. Arrows do not fly yet: the fighting's plug-in
// (plugin.hpp) takes each one up in the frame after it is nocked and lets it go unseen.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"
#include "engine/ecs/fwd.hpp"
#include "net/event.hpp"

namespace combat {

// Component of an entity spawned for one arrow: it turns into an arrow flying from shooter to
// target (a point instead of a target for the arrows of a volley).
struct Nock {
    engine::ecs::Entity shooter;
    std::optional<engine::ecs::Entity> target;
    net::WornSet look{};                  // the shooter's look block or archer look
    std::optional<glm::vec3> toward;      // an aim point instead of a target
};

// Fires the volley of Triple Shot from `caster`, turned by `rotation` (degrees), at `aim`.
void volley(engine::ecs::Commands& commands, const net::WornSet& look, engine::ecs::Entity caster, float rotation,
            glm::vec3 aim);

}  // namespace combat
