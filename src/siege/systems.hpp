// The siege NPC windows' systems, in the order of their chain: packets, talks, clicks,
// closing, build; and the reset on leaving the game.
#pragma once

#include <array>
#include <optional>

#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "siege/siege.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"

namespace siege {

namespace ecs = engine::ecs;
using Server = std::optional<ecs::Res<online::Server>>;

// Logs the request ("siege: {label} ([C1, 04, ..])", at most its first six bytes) and puts it
// on the line while the hero is in the world; otherwise it is dropped.
void send(net::Net* line, const Request& request);

void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Siege> siege, std::optional<ecs::ResMut<ui::Panes>> panes,
             Server server, std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::ResMut<chat::ChatLog>> log,
             std::optional<ecs::ResMut<ui::Asks>> asks, std::optional<ecs::Res<hud::Stats>> stats,
             std::optional<ecs::ResMut<siege_war::Siege>> war);
void talks(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Siege> siege, std::optional<ecs::ResMut<ui::Panes>> panes,
           Server server);
using Buttons = ecs::Query<const engine::ui::Interaction, const Ctl, ecs::Changed<engine::ui::Interaction>>;
void clicks(Buttons buttons, ecs::ResMut<Siege> siege);
// Which of the three windows (WINDOWS' order) were open on the previous run.
using WasOpen = ecs::Local<std::array<bool, 3>>;
void closing(std::optional<ecs::ResMut<windows::Open>> open, Server server, std::optional<ecs::ResMut<ui::Panes>> panes,
             ecs::ResMut<Siege> siege, WasOpen was_open);
void build(ui::Canvas canvas, std::optional<ecs::Res<ui::Panes>> panes, ecs::Res<Siege> siege,
           std::optional<ecs::Res<windows::Open>> open);
void reset(ecs::ResMut<Siege> siege, std::optional<ecs::ResMut<siege_war::Siege>> war);

}  // namespace siege
