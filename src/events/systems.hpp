// The events plug-in's systems in chain order, for the plug-in and the module's tests:
// events::packets (the server's event frames into events::Events and the panes) and
// events::draw (the countdown bar, castle timer, result box and entry pane).
#pragma once

#include <optional>
#include <string>

#include "engine/ecs/schedule.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "event_times/event_times.hpp"
#include "events/events.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"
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

void packets(ecs::Commands commands, ecs::ResMut<Events> events, ecs::MessageReader<online::NetEvent> net_events,
             ecs::MessageReader<world::MapSwitched> switched, std::optional<ecs::ResMut<world::Map>> map,
             ecs::ResMut<ui::Asks> asks, ecs::ResMut<ui::Panes> panes, std::optional<ecs::Res<online::Server>> line,
             std::optional<ecs::Res<engine::time::Time<>>> clock,
             ecs::Query<ecs::Entity, const world::MapObject, ecs::Mut<engine::render::Visibility>> objects,
             ecs::ResMut<windows::Open> open, std::optional<ecs::Res<world::Undrawn>> undrawn, Sounds sfx,
             std::optional<ecs::Res<event_times::Asking>> asking);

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

}  // namespace events
