// effects::spawn: one released cast turned into what shows it (effect entities, effect models,
// particles, ribbons, sounds), by skill number; with the cast's aim (facing, heading, aim
// rotation) that every skill's effects start from. The per-skill effects hang off the dispatch.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/transform.hpp"
#include "net/event.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

// One released cast as the spawner gets it.
struct Cast {
    std::uint16_t skill = 0;
    std::optional<engine::ecs::Entity> caster;
    engine::render::Transform caster_at;      // at release time
    std::optional<glm::vec3> target;          // the target's position, or the cast's stored point
    std::optional<engine::ecs::Entity> target_entity;
    std::optional<glm::vec3> spot;            // the ground point of an area cast
    std::optional<net::WornSet> look;         // the caster's worn looks; none: both hands empty
    std::optional<std::uint16_t> monster;     // a monster caster not drawn as a player
};

// Where a cast points: the caster's facing in the ground plane, the heading toward the target
// (the facing when there is no target or it stands on the caster's x and y), and the shortest
// rotation from (0, -1, 0) to that heading.
struct CastAim {
    glm::vec3 facing{0, -1, 0};
    glm::vec3 dir{0, -1, 0};
    glm::quat rotation{1, 0, 0, 0};
};
CastAim aim_of(const engine::render::Transform& caster, std::optional<glm::vec3> target);

// The right- and left-hand items of a look; none for an empty hand or an absent look.
std::optional<net::Worn> right_hand(const std::optional<net::WornSet>& look);
std::optional<net::Worn> left_hand(const std::optional<net::WornSet>& look);

// Skills whose area casts aim at the ground spot instead of the target.
constexpr bool aims_at_spot(std::uint16_t skill) { return skill == 5 || skill == 13 || skill == 38 || skill == 39; }

// The effects of `cast`, made once, on the tick it is released. Holds no state.
void spawn(Fxs& fxs, Roll& roll, const Cast& cast, Sounds& sounds);

}  // namespace effects
