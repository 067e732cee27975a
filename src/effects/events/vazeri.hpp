// effects::heaven: the weather of Vazeri, the islands in the sky (map 10): the clouds below the
// hero flash now and then, and some flashes send two bolts across the depth 300 under him.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

inline constexpr std::uint16_t VAZERI_MAP = 10;

// Where a bolt lies around the hero: offset, angle in degrees, mirrored, half-length.
struct BoltPlace {
    glm::vec2 offset;
    float angle;
    bool mirrored;
    glm::vec2 half;
};
inline constexpr BoltPlace BOLT_PLACES[] = {
    {{-400, -1000}, 240, false, {-200, -1000}},
    {{-300, -400}, 210, true, {-500, -1000}},
    {{-200, -400}, 235, false, {-1000, -1500}},
    {{-200, 400}, 200, false, {-600, -1200}},
};
static_assert(std::size(BOLT_PLACES) == 4, "four bolt places");

// The head and the end of a bolt of place `i` for the hero at `hero`.
std::pair<glm::vec3, glm::vec3> bolt_ends(const BoltPlace& place, glm::vec3 hero);

// Update, while playing, in the tick phase.
void heaven(Fxs fxs, engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Roll> roll,
            engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> heroes);

}  // namespace effects
