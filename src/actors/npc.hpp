// NPC idle variety and chatter (internal to the actors module).
#pragma once

#include <cstdint>
#include <optional>

#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "vocab/chat/chat.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"

namespace effects {
struct Clock;
}
namespace world {
struct Map;
}

namespace actors {

// The Golden Archer's stored line (a global text number; 0 until it first speaks).
struct ArcherLine {
    std::uint32_t number = 0;
};

// The next idle action of an idle-varying monster for a draw r in [0, 1).
std::uint64_t next_idle(std::uint16_t kind, float r);

void npc_idles(std::optional<engine::ecs::Res<world::Map>> map,
               engine::ecs::Query<engine::ecs::Entity, const Actor, engine::ecs::Mut<assets::Animated>,
                                  engine::ecs::Mut<engine::render::Transform>>
                   q,
               engine::ecs::MessageWriter<chat::NpcSay> say, engine::ecs::Local<ArcherLine> line,
               engine::ecs::ResMut<effects::Roll> roll);

void npc_chatter(std::optional<engine::ecs::Res<effects::Clock>> clock, std::optional<engine::ecs::Res<world::Map>> map,
                 engine::ecs::Query<engine::ecs::Entity, const Actor> q, engine::ecs::MessageWriter<chat::NpcSay> say,
                 engine::ecs::ResMut<effects::Roll> roll);

}  // namespace actors
