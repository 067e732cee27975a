// The tower event's systems in chain order, for the plug-in and the module's tests:
// daredor::packets (the server's D1 frames), daredor::dialog and daredor::turn (the entry
// machine), daredor::tower (the walk map), daredor::zodo_scene (the ground and Zodo's body),
// daredor::draw (the windows), and daredor::direction (camera shots and the fall, after the
// hero's control).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "assets/animated.hpp"
#include "daredor/daredor.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "hud/parts.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"
#include "world/objects.hpp"

namespace daredor {

namespace ecs = engine::ecs;
using Clock = engine::time::Time<>;
using Machines = ecs::Query<const actors::Actor, ecs::Mut<assets::Animated>>;

// Frames to the game server.
inline constexpr std::array<std::uint8_t, 4> ASK_INFO{0xC1, 0x04, 0xD1, 0x00};
inline constexpr std::array<std::uint8_t, 4> ASK_ENTER{0xC1, 0x04, 0xD1, 0x01};

// [SECTION] Frames (packets.cpp)

// The line, the clock and the map the frames are read against.
struct Where {
    std::optional<ecs::Res<online::Server>> line;
    std::optional<ecs::Res<Clock>> clock;
    std::optional<ecs::Res<world::Map>> map;
    static Where from_params(std::optional<ecs::Res<online::Server>> line, std::optional<ecs::Res<Clock>> clock,
                             std::optional<ecs::Res<world::Map>> map) {
        return {line, clock, map};
    }
};
void packets(ecs::MessageReader<online::NetEvent> net_events, ecs::MessageReader<world::MapSwitched> switched,
             ecs::ResMut<Daredor> ev, ecs::ResMut<DaredorState> shared, ecs::MessageWriter<ZodoFx> fx,
             ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks, Where where, Machines machines);

// [SECTION] Entry machine (machine.cpp)

using Buttons = ecs::Query<const engine::ui::Interaction, const Btn, ecs::Changed<engine::ui::Interaction>>;

void dialog(ecs::ResMut<Daredor> ev, ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks, ecs::ResMut<windows::Open> open,
            std::optional<ecs::Res<online::Server>> line, std::optional<ecs::Res<Clock>> clock,
            std::optional<ecs::Res<inventory::Inventory>> inv, Buttons buttons, Machines machines);
void turn(ecs::ResMut<Daredor> ev, ecs::Query<const actors::Actor, const assets::Animated> machines,
          std::optional<ecs::Res<online::Server>> line, ecs::Query<const player::Player> heroes);

// The entry machine's animation: `to` from frame 0, blending from what it showed.
void play(assets::Animated& a, std::size_t to, bool loop);

// [SECTION] Walk map and Zodo's scene (tower.cpp)

void tower(ecs::ResMut<Daredor> ev, std::optional<ecs::ResMut<world::Map>> map);
void zodo_scene(ecs::Res<Daredor> ev, std::optional<ecs::Res<world::Map>> map, ecs::ResMut<world::GroundHidden> ground,
                ecs::Query<const world::MapObject, ecs::Mut<engine::render::Transform>, ecs::Mut<engine::render::Visibility>,
                           ecs::Without<player::Player>>
                    objects,
                std::optional<ecs::Res<Clock>> clock, ecs::Local<std::optional<std::pair<std::uint8_t, std::uint8_t>>> logged);

// [SECTION] Windows (windows.cpp)

// What each window showed when it was last painted.
struct Drawn {
    std::optional<std::string> dialog, info, result;
};

void draw(ui::Canvas canvas, ecs::Res<Daredor> ev, std::optional<ecs::Res<world::Map>> map,
          std::optional<ecs::Res<Clock>> clock, std::optional<ecs::Res<hud::Sheets>> sheets, ecs::Local<Drawn> drawn);

// [SECTION] Camera shots and the fall (direction.cpp)

using Heroes = ecs::Query<ecs::Mut<engine::render::Transform>, ecs::Mut<player::Player>>;
using Cams = ecs::Query<ecs::Mut<engine::render::Transform>, const player::OrbitCam, ecs::Without<player::Player>>;

void direction(ecs::ResMut<Direction> dir, ecs::Res<Daredor> ev, std::optional<ecs::Res<world::Map>> map, Heroes heroes,
               Cams cams, ecs::ResMut<ui::Panes> panes, std::optional<ecs::ResMut<effects::Quake>> quake,
               std::optional<ecs::ResMut<effects::Roll>> roll, std::optional<ecs::Res<Clock>> clock);

}  // namespace daredor
