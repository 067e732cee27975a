// effects::square_rain: on Vadur Uvuror (the world of folder World10) water drips from the two
// drip points of every statue near the hero and rings spread under the feet of the player
// characters in it; every Vud Ovuva (monster 25) is lit blue from below.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/events/revavo.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"
#include "vorn/terrain.hpp"

namespace effects {

inline constexpr std::uint32_t VADUR_WORLD = 10;
inline constexpr std::uint16_t VUD_OVUVA = 25;
// A statue drips while its first drip point lies this near the hero.
inline constexpr float DRIP_REACH = 1500;

// The statue drip points of the world last seen.
struct SquareRain {
    std::uint32_t world = 0;
    std::vector<std::array<glm::vec3, 2>> anchors;
};

// The drip points of the statues (objects of type 2) among `objects`, given the statue model's
// pose; none when the pose has fewer than 32 bones.
std::vector<std::array<glm::vec3, 2>> statue_anchors(const std::vector<vorn::MapObj>& objects,
                                                     const std::vector<glm::mat4>& pose);

// One ring at `at` (pushed only while the scene has room): four draws, the offsets, then size.
Particle ripple(Roll& roll, glm::vec3 at);

using Unlit = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, engine::ecs::Without<assets::GroundLight>>;

// Update, while playing, in the tick phase.
void square_rain(Fxs fxs, engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Roll> roll,
                 engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> heroes,
                 Characters characters, Unlit unlit, engine::ecs::Local<SquareRain> state);

}  // namespace effects
