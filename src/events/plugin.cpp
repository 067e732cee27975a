// The events plug-in: its state, its Update chain while playing and the reset on leaving.
#include "events/plugin.hpp"

#include "engine/app/app.hpp"
#include "events/systems.hpp"
#include "vocab/login/screen.hpp"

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
    app.add_systems(Update, chain(systems(packets).in_set(sets::EventPackets), tickets, answers, enter_clicks, auto_enter, draw)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace events
