// The events plug-in: its state, its Update chain while playing (frames, requests, windows, the
// Zeruz Ozedar floor, the invasion sky, the gates and Zuzid Ezazod's scenery), the camera's
// tremble after the hero's control, and the reset on leaving.
#include "events/plugin.hpp"

#include "engine/app/app.hpp"
#include "events/systems.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"

namespace events {

namespace {

void reset(engine::ecs::ResMut<Events> events) { *events = Events{}; }

}  // namespace

void EventsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Events>()) app.init_resource<Events>();
    if (!app.world().has_resource<windows::Open>()) app.init_resource<windows::Open>();
    if (!app.world().has_resource<ui::Asks>()) app.init_resource<ui::Asks>();
    if (!app.world().has_resource<ui::Panes>()) app.init_resource<ui::Panes>();
    app.add_message<online::NetEvent>().add_message<world::MapSwitched>().add_message<audio::Sfx>();
    app.add_message<windows::UseItem>().add_message<ui::Answer>();
    app.add_message<effects::CastleSmoke>().add_message<effects::Flare>();
    if (!app.world().has_resource<effects::Roll>()) app.init_resource<effects::Roll>();
    if (!app.world().has_resource<world::TerrainLights>()) app.init_resource<world::TerrainLights>();
    app.add_systems(Update, chain(systems(packets).in_set(sets::EventPackets), tickets, answers, enter_clicks, auto_enter, draw,
                                  sink, sky, gate_names, carrier, castle_air, castle_pieces, castle_warning)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(shake).after(player::sets::Control));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace events
