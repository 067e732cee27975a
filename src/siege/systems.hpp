// The siege NPC windows' systems, in the order of their chain: packets, talks, clicks,
// answers, closing, throne, build; and the reset on leaving the game.
#pragma once

#include <array>
#include <optional>

#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "siege/siege.hpp"
#include "siege/windows.hpp"
#include "ui/fields.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/inventory/inventory.hpp"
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
// What the windows need to know of the hero: level, zen, guild place and the marks carried.
Hero hero_of(const std::optional<ecs::Res<guild::Guild>>& guild, const std::optional<ecs::Res<hud::Stats>>& stats,
             const std::optional<ecs::Res<inventory::Inventory>>& bag);

using Buttons = ecs::Query<const engine::ui::Interaction, const Ctl, ecs::Changed<engine::ui::Interaction>>;
void clicks(Buttons buttons, ecs::ResMut<Siege> siege, std::optional<ecs::ResMut<ui::Asks>> asks,
            std::optional<ecs::ResMut<ui::Fields>> fields, std::optional<ecs::Res<guild::Guild>> guild,
            std::optional<ecs::Res<hud::Stats>> stats, std::optional<ecs::Res<inventory::Inventory>> bag, Server server);
// The yes answers to the windows' questions.
void answers(ecs::MessageReader<ui::Answer> answers, ecs::ResMut<Siege> siege, std::optional<ecs::ResMut<ui::Fields>> fields,
             Server server);
// The throne seats the master of a guild without an alliance or at its head, and anyone of a
// guild under another guild's alliance. Runs when the guild record changed.
void throne(std::optional<ecs::Res<guild::Guild>> guild, ecs::ResMut<siege_war::Throne> throne);
// Which of the three windows (WINDOWS' order) were open on the previous run.
using WasOpen = ecs::Local<std::array<bool, 3>>;
void closing(std::optional<ecs::ResMut<windows::Open>> open, Server server, std::optional<ecs::ResMut<ui::Panes>> panes,
             ecs::ResMut<Siege> siege, WasOpen was_open);
// Rebuilds the open windows when the panes, the siege state, the bag or the guild record
// changed, and once a second while the Guardsman's window is open (its countdown).
void build(ui::Canvas canvas, std::optional<ecs::Res<ui::Panes>> panes, ecs::Res<Siege> siege,
           std::optional<ecs::Res<guild::Guild>> guild, std::optional<ecs::Res<hud::Stats>> stats,
           std::optional<ecs::Res<inventory::Inventory>> bag, std::optional<ecs::Res<engine::time::Time<>>> time,
           ecs::Local<std::optional<std::uint32_t>> second);
void reset(ecs::ResMut<Siege> siege, std::optional<ecs::ResMut<siege_war::Siege>> war);

}  // namespace siege
