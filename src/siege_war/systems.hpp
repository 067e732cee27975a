// The siege battle's systems, in the order of their chain: clicks, frame_keys, frame_clicks,
// frame, packets, the lever and catapult windows, closing, gates and the overlays; and the reset
// on leaving the game.
#pragma once

#include <optional>

#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "assets/animated.hpp"
#include "combat/pk.hpp"
#include "engine/render/camera.hpp"
#include "siege_war/war.hpp"
#include "vocab/windows/windows.hpp"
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

// Kept by frame: the quarter second last drawn, and whether the window's nodes stand.
struct FrameTick {
    std::optional<std::uint32_t> at;
    bool drawn = false;
};

using Buttons = ecs::Query<const engine::ui::Interaction, const Ctl, ecs::Changed<engine::ui::Interaction>>;
// The frame's, lever's and catapult's buttons; the lever's and catapult's requests close their window.
void clicks(Buttons buttons, ecs::ResMut<War> war, Server server, std::optional<ecs::ResMut<ui::Panes>> panes);
void frame_keys(std::optional<ecs::ResMut<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<menu::Menu>> menu,
                std::optional<ecs::Res<Siege>> siege, std::optional<ecs::ResMut<ui::Panes>> panes, ecs::ResMut<War> war);
using Actors = ecs::Query<const actors::Actor>;
using Hero = ecs::Query<const player::Player>;
void frame(ui::Canvas canvas, std::optional<ecs::Res<ui::Panes>> panes, ecs::Res<War> war,
           std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::Res<effects::Buffs>> buffs,
           std::optional<ecs::Res<guild::Guild>> guild, Hero hero, Actors actors, ecs::Local<FrameTick> tick);
using Window = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
void frame_clicks(Buttons buttons, Window window, std::optional<ecs::Res<hud::Display>> display, ecs::ResMut<War> war,
                  Hero hero, Server server);
void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<War> war, std::optional<ecs::ResMut<Siege>> siege,
             std::optional<ecs::Res<world::Map>> map, std::optional<ecs::ResMut<ui::Panes>> panes,
             std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::ResMut<chat::ChatLog>> log,
             std::optional<ecs::ResMut<chat::Notices>> notices, ecs::MessageWriter<audio::Sfx> sfx, Actors actors);

// [SECTION] Lever, catapult and gates

void lever_window(ui::Canvas canvas, std::optional<ecs::Res<ui::Panes>> panes, ecs::Res<War> war);
void catapult_window(ui::Canvas canvas, std::optional<ecs::Res<ui::Panes>> panes, ecs::Res<War> war);
// The two windows and the NPC talk end together; `was_open`: either window was open last run.
void closing(std::optional<ecs::ResMut<windows::Open>> open, Server server, std::optional<ecs::ResMut<ui::Panes>> panes,
             ecs::ResMut<War> war, ecs::Local<bool> was_open);
using GateActors = ecs::Query<ecs::Mut<actors::Actor>, const engine::render::Transform, ecs::Opt<ecs::Mut<assets::Animated>>>;
// Each gate in view moves and sounds when its open state differs from the one last applied
// (`seen` is kept for the whole run).
void gates(ecs::Res<War> war, std::optional<ecs::Res<effects::Buffs>> buffs, GateActors actors,
           ecs::MessageWriter<audio::SfxAt> sfx, ecs::Local<std::unordered_map<std::uint16_t, bool>> seen);

// [SECTION] Overlays

inline constexpr std::string_view BOX = "siege_box";
// Component: a side-mark node.
struct Mark {};
// Component: a stone's level bar node; its child carries BarFill.
struct StoneBar {};
struct BarFill {
    float fraction = 0;
    friend constexpr bool operator==(const BarFill&, const BarFill&) = default;
};
using InView = ecs::Query<ecs::Entity, const actors::Actor, const engine::render::Transform>;
using HeroAt = ecs::Query<ecs::Entity, const engine::render::Transform, const player::Player>;
using Cams = ecs::Query<const engine::render::Transform, const engine::render::Projection, ecs::With<player::OrbitCam>>;
using MarkNodes = ecs::Query<ecs::Entity, ecs::Mut<engine::ui::Node>, ecs::Mut<engine::render::Visibility>, ecs::With<Mark>>;
using BarNodes = ecs::Query<ecs::Entity, ecs::Mut<engine::ui::Node>, ecs::Mut<engine::render::Visibility>,
                            ecs::Opt<const ecs::Children>, ecs::With<StoneBar>>;
// What tells the fighters' sides: the battle, the map, the side buffs and the guild's roles.
struct MarkSides {
    ecs::Res<War> war;
    std::optional<ecs::Res<world::Map>> map;
    std::optional<ecs::Res<effects::Buffs>> buffs;
    std::optional<ecs::Res<guild::Guild>> guild;
    static MarkSides from_params(ecs::Res<War> war, std::optional<ecs::Res<world::Map>> map,
                                 std::optional<ecs::Res<effects::Buffs>> buffs, std::optional<ecs::Res<guild::Guild>> guild) {
        return {war, map, buffs, guild};
    }
};
void marks(ui::Canvas canvas, MarkSides sides, HeroAt hero, InView actors, Window window, Cams cams, MarkNodes nodes,
           ecs::Local<std::unordered_map<ecs::Entity, std::pair<ecs::Entity, std::uint8_t>>> held);
void stone_bars(ecs::Commands commands, ecs::Res<War> war, InView actors, Window window, Cams cams,
                std::optional<ecs::Res<hud::Display>> display, BarNodes nodes,
                ecs::Local<std::unordered_map<ecs::Entity, ecs::Entity>> held);
void bar_fills(ecs::Query<ecs::Mut<engine::ui::Node>, const BarFill, ecs::Changed<BarFill>> fills);
// The foes of the battle in view, by id, handed to the fighting code when they change.
void foes(ecs::Res<War> war, std::optional<ecs::Res<world::Map>> map, std::optional<ecs::Res<effects::Buffs>> buffs,
          InView actors, std::optional<ecs::ResMut<combat::PkStates>> pk);
void progress_box(ui::Canvas canvas, ecs::ResMut<War> war, std::optional<ecs::Res<engine::time::Time<>>> time,
                  ecs::Local<std::optional<std::pair<float, std::uint32_t>>> drawn);
// The battle's own monsters show only while it runs.
void peace_hidden(ecs::Res<War> war, ecs::Query<const actors::Actor, ecs::Mut<engine::render::Visibility>> actors);

void reset(ecs::ResMut<War> war, std::optional<ecs::ResMut<Siege>> siege);
// On leaving the game: the side marks, stone bars and the progress box go.
void clear_overlays(ui::Canvas canvas, ecs::Query<ecs::Entity, ecs::With<Mark>> marks,
                    ecs::Query<ecs::Entity, ecs::With<StoneBar>> bars);

}  // namespace siege_war
