// Two systems of the helper's chain that keep its settings in step with the hero's gear:
// helper::weapon_swap (the skill slots follow a weapon change) and helper::raven (the Dark
// Raven gets the order the settings ask for, held against repeats).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "helper/run.hpp"
#include "pet/pet.hpp"
#include "skills/skills.hpp"
#include "vocab/inventory/inventory.hpp"

namespace helper {

// The skill the weapon in hand brings: the right hand's, else the left's, for a weapon (groups
// 0 to 5) that carries its skill and whose kind names one other than 0 and 66.
std::optional<std::uint16_t> weapon_skill_of(const inventory::Inventory& inventory);
// Puts `to` in every skill slot holding `from`; the slots changed.
std::vector<std::size_t> swap_skill_slots(Config& config, std::uint16_t from, std::uint16_t to);

void weapon_swap(std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::Res<inventory::Inventory>> inventory,
                 std::optional<ecs::Res<skills::Skills>> skills, ecs::ResMut<Setup> setup, ecs::ResMut<Helper> helper);

// What the raven rule looks at in one frame.
struct RavenIn {
    float now = 0;
    std::uint16_t map = 0;
    Tile hero;
    bool dead = false;
    bool runs = false;        // the helper runs
    bool worn = false;        // the Dark Raven in equipment slot 1
    const Config* config = nullptr;
    std::optional<std::uint16_t> target;  // the tick's locked monster
    std::uint8_t order = 0;   // the pet state's order and target
    std::uint16_t order_target = 0xFFFF;
};
// The server's raven state (C1 .. A7 00 with its order at 4 and target at 5-6) taken in.
void raven_state(RavenHold& hold, std::span<const std::uint8_t> frame, bool logged);
// One frame of the rule after the server's states: the order to send, if one is due.
struct Order {
    std::uint8_t order = 0;
    std::uint16_t target = 0xFFFF;
    friend bool operator==(const Order&, const Order&) = default;
};
std::optional<Order> raven_order(RavenHold& hold, const RavenIn& in);

struct RavenRead {
    std::optional<ecs::Res<engine::time::Time<>>> time;
    std::optional<ecs::Res<world::Map>> map;
    std::optional<ecs::Res<online::Server>> server;
    std::optional<ecs::Res<inventory::Inventory>> inventory;
    std::optional<ecs::Res<pet::Pets>> pets;
    static RavenRead from_params(std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::Res<world::Map>> map,
                                 std::optional<ecs::Res<online::Server>> server,
                                 std::optional<ecs::Res<inventory::Inventory>> inventory,
                                 std::optional<ecs::Res<pet::Pets>> pets) {
        return {time, map, server, inventory, pets};
    }
};
void raven(ecs::MessageReader<online::NetEvent> events, RavenRead in, ecs::Res<Setup> setup, ecs::Res<Helper> helper,
           ecs::Query<const player::Player> hero, ecs::ResMut<RavenHold> hold);

}  // namespace helper
