// The events plug-in's systems in chain order, for the plug-in and the module's tests:
// events::packets (the server's event frames into events::Events and the panes),
// events::draw (the countdown bar, castle timer, result box and entry pane), the Zeruz Ozedar
// floor (floor.cpp), the invasion sky (sky.cpp) and the scenery of Zuzid Ezazod and the
// Dizizi gates (scenery.cpp).
#pragma once

#include <optional>
#include <string>

#include <span>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/schedule.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "event_times/event_times.hpp"
#include "events/events.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"
#include "world/light.hpp"
#include "world/objects.hpp"

namespace events {

namespace ecs = engine::ecs;

namespace sets {
// The set of events::packets; the tower event's chain runs after it.
inline constexpr ecs::SystemSet EventPackets{"events::EventPackets"};
}  // namespace sets

// At most this many gate names wait for their gates (each waits at most NOTE_SECS).
inline constexpr std::size_t MAX_GATE_NOTES = 32;
inline constexpr float NOTE_SECS = 5;

// The map shown: the one world::Undrawn names while it is not drawn, else world::Map's.
std::uint16_t shown_map(const world::Map* map, const world::Undrawn* undrawn);
// The map the frames and windows test: match_map when set, else the shown map.
std::uint16_t event_map(const Events& ev, std::uint16_t shown);

// [SECTION] Frames (packets.cpp)

using Sounds = ecs::MessageWriter<audio::Sfx>;

// What the frames are read against: the line, the clock, whether the map is drawn and whether
// the event times are being asked for.
struct Context {
    std::optional<ecs::Res<online::Server>> line;
    std::optional<ecs::Res<engine::time::Time<>>> clock;
    std::optional<ecs::Res<world::Undrawn>> undrawn;
    std::optional<ecs::Res<event_times::Asking>> asking;
    static Context from_params(std::optional<ecs::Res<online::Server>> line, std::optional<ecs::Res<engine::time::Time<>>> clock,
                               std::optional<ecs::Res<world::Undrawn>> undrawn,
                               std::optional<ecs::Res<event_times::Asking>> asking) {
        return {line, clock, undrawn, asking};
    }
};
// The boxes and windows an event's frames open, place and close.
struct Boxes {
    ecs::ResMut<ui::Asks> asks;
    ecs::ResMut<ui::Panes> panes;
    ecs::ResMut<windows::Open> open;
    static Boxes from_params(ecs::ResMut<ui::Asks> asks, ecs::ResMut<ui::Panes> panes, ecs::ResMut<windows::Open> open) {
        return {asks, panes, open};
    }
};
void packets(ecs::Commands commands, ecs::ResMut<Events> events, ecs::MessageReader<online::NetEvent> net_events,
             ecs::MessageReader<world::MapSwitched> switched, std::optional<ecs::ResMut<world::Map>> map, Boxes boxes,
             Context context, ecs::Query<ecs::Entity, const world::MapObject, ecs::Mut<engine::render::Visibility>> objects,
             Sounds sfx);

// [SECTION] Requests (requests.cpp)

void tickets(ecs::MessageReader<windows::UseItem> used, std::optional<ecs::Res<inventory::Inventory>> inv,
             std::optional<ecs::Res<world::Map>> map, ecs::Query<const player::Player> heroes, ecs::ResMut<ui::Asks> asks,
             ecs::ResMut<Events> events, std::optional<ecs::Res<online::Server>> line);
void answers(ecs::MessageReader<ui::Answer> answered, ecs::Res<Events> events, std::optional<ecs::Res<online::Server>> line);
void enter_clicks(ecs::Query<const engine::ui::Interaction, const EnterButton, ecs::Changed<engine::ui::Interaction>> buttons,
                  ecs::Res<Events> events, ecs::ResMut<ui::Panes> panes, std::optional<ecs::Res<online::Server>> line);
void auto_enter(std::optional<ecs::Res<online::Server>> line, ecs::Local<bool> sent);
// VORN_ENTER's request at `secs_past_hour`: made once (`sent` set) between 3 and 49 seconds past
// the hour; an invalid value sends nothing and leaves `sent` clear.
std::optional<Bytes> auto_request(std::string_view value, std::uint64_t secs_past_hour, bool& sent);

// [SECTION] Windows (windows.cpp)

// What each window showed when it was last painted.
struct Drawn {
    std::optional<std::string> count, timer, result, enter;
};

void draw(ui::Canvas canvas, ecs::Res<Events> events, ecs::Res<ui::Panes> panes, std::optional<ecs::Res<hud::Stats>> stats,
          std::optional<ecs::Res<world::Map>> map, std::optional<ecs::Res<world::Undrawn>> undrawn,
          std::optional<ecs::Res<engine::time::Time<>>> clock, ecs::Local<Drawn> drawn);

// The countdown bar's text for state `s` with `left` seconds; empty for states without one.
std::string countdown_text(std::uint8_t s, std::int32_t left);

// [SECTION] The Zeruz Ozedar floor (floor.cpp)

// Whether a floor model of `type` stands after the stages `fallen` (bits 0-2); none for types
// that are no floor.
std::optional<bool> piece_visible(std::int32_t type, std::uint8_t fallen);
// The ring (0-2) whose smoke warns that it falls soon: by the castle count on a Zeruz Ozedar map.
std::optional<std::uint8_t> ring_at_risk(const Events& ev, std::uint16_t shown);
// How far a sinking piece is below its place after `elapsed` seconds (0.4 s still, then
// 0.2 f^2 with f the ticks past, at most 180).
float sink_drop(float elapsed);

using Hero = ecs::Query<const engine::render::Transform, ecs::With<player::Player>>;

void castle_pieces(ecs::Res<Events> events, std::optional<ecs::Res<world::Map>> map,
                   ecs::Query<const world::MapObject, ecs::Mut<engine::render::Visibility>, ecs::Without<Sink>> pieces,
                   ecs::Local<std::uint8_t> kept);
void sink(ecs::Commands commands, std::optional<ecs::Res<engine::time::Time<>>> clock, Hero heroes,
          ecs::Query<ecs::Entity, const world::MapObject, ecs::Mut<engine::render::Transform>,
                     ecs::Mut<engine::render::Visibility>, ecs::Mut<Sink>, ecs::Without<player::Player>>
              pieces,
          ecs::MessageWriter<effects::CastleSmoke> smoke, ecs::ResMut<effects::Roll> roll);
void castle_warning(std::optional<ecs::Res<effects::Clock>> clock, ecs::Res<Events> events,
                    std::optional<ecs::Res<world::Map>> map, Hero heroes, ecs::MessageWriter<effects::CastleSmoke> smoke,
                    ecs::ResMut<effects::Roll> roll, ecs::Local<std::optional<std::uint8_t>> kept);
// Update, after the hero's control has placed the camera: this frame's tremble.
void shake(std::optional<ecs::Res<Events>> events, std::optional<ecs::Res<engine::time::Time<>>> clock,
           ecs::Query<ecs::Mut<engine::render::Transform>, ecs::With<player::OrbitCam>> cameras,
           std::optional<ecs::ResMut<effects::Roll>> roll);

// [SECTION] The invasion sky (sky.cpp)

inline constexpr std::uint32_t MAX_DRAGONS = 5;
// A dragon's height over `ground` at its bobbing phase.
float dragon_height(float ground, float phase);
// Whether a dragon joins this frame: draw `u` against dt x (5 - dragons) x 25 / 300.
bool dragon_due(float u, float dt, std::uint32_t dragons);

// What the invasion sky sets off beside its flyers: the hero's red light and the meteor's sound.
struct SkyOut {
    std::optional<ecs::ResMut<world::TerrainLights>> lights;
    Sounds sfx;
    static SkyOut from_params(std::optional<ecs::ResMut<world::TerrainLights>> lights, Sounds sfx) { return {lights, sfx}; }
};
void sky(ecs::Commands commands, assets::Loader loader, std::optional<ecs::Res<engine::time::Time<>>> clock,
         ecs::Res<Events> events, std::optional<ecs::Res<world::Map>> map, Hero heroes,
         ecs::Query<ecs::Entity, ecs::Mut<Flyer>, ecs::Mut<engine::render::Transform>, ecs::Without<player::Player>> flyers,
         SkyOut out, ecs::ResMut<effects::Roll> roll, ecs::Local<float> meteor_at);

// [SECTION] Zuzid Ezazod and the Dizizi gates (scenery.cpp)

// The Archangel's weapon of one kind as it hangs on its carrier's back.
struct SlungWeapon {
    std::uint8_t kind = 0;
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    glm::vec3 rotation{0.0f};  // Euler radians (vorn::angle_quat)
    glm::vec3 offset{0.0f};    // on the back bone
};
// The weapon of kind 1-3; null for any other.
const SlungWeapon* slung_weapon(std::uint8_t kind);
std::span<const SlungWeapon> slung_weapons();
// The frame a gate rests on: the last key of action 0 (one less when locked, at least 1) less
// 1.01; -0.01 without actions.
float gate_last_frame(const vorn::Bmd* model);

void castle_air(std::optional<ecs::Res<effects::Clock>> clock, std::optional<ecs::Res<world::Map>> map, Hero heroes,
                ecs::MessageWriter<effects::Flare> flares, ecs::ResMut<effects::Roll> roll);
void carrier(ecs::Commands commands, assets::Loader loader, ecs::Res<Events> events, std::optional<ecs::Res<world::Map>> map,
             std::optional<ecs::Res<actors::Actors>> actors, ecs::Query<ecs::Entity, ecs::With<player::Player>> heroes,
             ecs::Query<const assets::Animated, const engine::render::Transform, ecs::Without<Slung>> bodies,
             ecs::Query<ecs::Entity, const ecs::ChildOf, ecs::Mut<assets::Animated>, ecs::Mut<assets::GroundLight>, ecs::With<Slung>> slung,
             ecs::Local<std::optional<std::pair<ecs::Entity, std::uint8_t>>> kept);
void gate_names(ecs::Commands commands, ecs::ResMut<Events> events, std::optional<ecs::Res<engine::time::Time<>>> clock,
                ecs::Query<ecs::Entity, ecs::Mut<actors::Actor>, ecs::Mut<assets::Animated>, ecs::Has<GateUp>> gates);

}  // namespace events
