// The siege battle's systems, in the order of their chain: clicks, frame_keys, frame_clicks,
// frame, packets; and the reset on leaving the game.
#pragma once

#include <optional>

#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "siege_war/war.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "vocab/world/map.hpp"

namespace chat {
struct Notices;
}

namespace siege_war {

namespace ecs = engine::ecs;
using Server = std::optional<ecs::Res<online::Server>>;

// Logs the request ("siege_war: {label} ([C1, 07, ..])") and puts it on the line while the
// hero is in the world; otherwise it is dropped.
void send(net::Net* line, const Request& request);

using Buttons = ecs::Query<const engine::ui::Interaction, const Ctl, ecs::Changed<engine::ui::Interaction>>;
void clicks(Buttons buttons, ecs::ResMut<War> war);
void frame_keys(std::optional<ecs::ResMut<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<menu::Menu>> menu,
                std::optional<ecs::Res<Siege>> siege, std::optional<ecs::ResMut<ui::Panes>> panes, ecs::ResMut<War> war);
using Actors = ecs::Query<const actors::Actor>;
using Hero = ecs::Query<const player::Player>;
void frame(ui::Canvas canvas, std::optional<ecs::Res<ui::Panes>> panes, ecs::Res<War> war,
           std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::Res<effects::Buffs>> buffs,
           std::optional<ecs::Res<guild::Guild>> guild, Hero hero, Actors actors, ecs::Local<std::optional<std::uint32_t>> tick);
using Window = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
void frame_clicks(Buttons buttons, Window window, std::optional<ecs::Res<hud::Display>> display, ecs::ResMut<War> war,
                  Hero hero, Server server);
void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<War> war, std::optional<ecs::ResMut<Siege>> siege,
             std::optional<ecs::Res<world::Map>> map, std::optional<ecs::ResMut<ui::Panes>> panes,
             std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::ResMut<chat::ChatLog>> log,
             std::optional<ecs::ResMut<chat::Notices>> notices, ecs::MessageWriter<audio::Sfx> sfx, Actors actors);
void reset(ecs::ResMut<War> war, std::optional<ecs::ResMut<Siege>> siege);

}  // namespace siege_war
