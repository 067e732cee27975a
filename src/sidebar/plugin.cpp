// sidebar::SidebarPlugin: the state loaded once from the file (or defaults that are never
// saved under VORN_USER or VORN_OFFSCREEN), its resources, the tab pictures at start-up, the
// thirteen systems chained in Update while playing, the tracker reset on entering play and the
// clean-up on leaving it.
#include "sidebar/plugin.hpp"

#include "engine/app/state.hpp"
#include "sidebar/systems.hpp"
#include "vocab/login/screen.hpp"

namespace sidebar {

void SidebarPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::chain;
    app.insert_resource(load());
    if (!app.world().has_resource<Tracker>()) app.init_resource<Tracker>();
    if (!app.world().has_resource<Aim>()) app.init_resource<Aim>();
    if (!app.world().has_resource<Grab>()) app.init_resource<Grab>();
    app.init_resource<ui::Panes>();
    app.add_message<online::NetEvent>().add_message<hud::Looted>().add_message<ui::Placed>();
    app.add_systems(Startup, make_icons);
    app.add_systems(Update, chain(track, key, dev_open, strip_drag, strip_press, tool_press, tracker_reset, sync, placed,
                                  aim, draw_strip, draw_panel, save)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnEnter(login::Screen::Playing), enter_reset);
    app.add_systems(OnExit(login::Screen::Playing), leave);
}

}  // namespace sidebar
