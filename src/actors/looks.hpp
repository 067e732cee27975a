// Ground shadows and head turns of the actors (internal to the actors module).
#pragma once

#include <optional>

#include "vocab/actors/actor.hpp"
#include "vocab/actors/head_turn.hpp"
#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"

namespace player {
struct Player;
}
namespace world {
struct Map;
}

namespace actors {

// An actor's shadow: shown, strength, pinned ground height, size and spread.
struct ShadowLook {
    bool shown = true;
    float strength = 0.5f;
    std::optional<float> ground;
    float size = 1.0f;
    float spread = 0.55f;
};
ShadowLook shadow_look(const Actor& a, std::uint16_t map, const world::Map* terrain);

struct HeadTicks {
    float remainder = 0;
};

void shadows(std::optional<engine::ecs::Res<world::Map>> map,
             engine::ecs::Query<const Actor, engine::ecs::Mut<assets::Shadow>> actors,
             engine::ecs::Query<const player::Player, engine::ecs::Mut<assets::Shadow>, engine::ecs::Without<Actor>> heroes);

void turn_heads(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Local<HeadTicks> ticks,
                engine::ecs::Query<const Actor, const assets::Animated, engine::ecs::Mut<HeadTurn>> heads,
                engine::ecs::ResMut<effects::Roll> roll);

}  // namespace actors
