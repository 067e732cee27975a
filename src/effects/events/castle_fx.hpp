// effects::castle_fx: the smoke puffs the Zeruz Ozedar floor asks for (effects::CastleSmoke, on
// any map, some with a camera shake) and, on the Zeruz Ozedar maps, the castle's weather:
// lightning on the tops of the pillars near the hero and spirits rising round him.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"
#include "world/objects.hpp"

namespace effects {

// The pillars' model, whose bone 1 is the top the lightning strikes.
inline constexpr std::string_view PILLAR_MODEL = "Object19/Object04.bmd";
inline constexpr std::int16_t PILLAR_TYPE = 3;
inline constexpr float PILLAR_REACH = 1500;

// The system's own values: the pillar top's bone matrix (made once, kept for the run) and the
// strike and spirit counts that thin the log lines.
struct Castle {
    std::optional<glm::mat4> pillar_bone;
    std::uint32_t strikes = 0, spirits = 0;
};

// A pillar object that the lightning may strike.
struct Pillar {
    engine::render::Transform at;
    bool hidden = false;
};

// The pillar tops in reach of `hero`: each visible pillar's transform applied to the bone's
// translation.
std::vector<glm::vec3> pillar_tops(std::span<const Pillar> pillars, const glm::mat4& bone, glm::vec3 hero);
// The walk attribute of the hero's cell; 0 off the grid.
std::uint8_t hero_attr(const world::Map& map, glm::vec3 hero);

using MapObjects = engine::ecs::Query<const world::MapObject, const engine::render::Transform,
                                      const engine::render::Visibility, engine::ecs::Without<player::Player>>;

// Update, while playing, in the tick phase; only with exactly one hero.
void castle_fx(engine::ecs::Res<Clock> clock, Fxs fxs,
               engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> heroes,
               MapObjects objects, engine::ecs::MessageReader<CastleSmoke> smoke, engine::ecs::ResMut<Quake> quake,
               engine::ecs::MessageWriter<audio::Sfx> sounds, engine::ecs::ResMut<Roll> roll, engine::ecs::Local<Castle> state);

}  // namespace effects
