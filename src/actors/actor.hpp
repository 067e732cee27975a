// What other subsystems read of the actors in view (other characters, monsters, NPCs): the
// actor component, the id map and the label height. The actors' own systems fill them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ecs/entity.hpp"

namespace actors {

// Component of another character, monster or NPC in view.
struct Actor {
    std::uint16_t id = 0;      // server object id
    std::string name;
    std::int32_t x = 0, y = 0; // tile
    std::uint8_t look = 0;     // 255: a monster or NPC
    bool dead = false;
};

// Resource: server object id -> entity of the actor in view.
struct Actors {
    std::unordered_map<std::uint16_t, engine::ecs::Entity> by_id;
};

// Optional component: how high above the actor its name label floats.
struct LabelHeight {
    float height = 0;
};

}  // namespace actors
