// The cash shop plug-in: its resources, its Update chain while playing (key, frames, catalogue,
// clicks, wheel, developer purchases, watch, drawing, sparkles), the catalogue fetch on
// entering the game and the reset on leaving it.
#include "cashshop/plugin.hpp"

#include "cashshop/systems.hpp"
#include "cashshop/window.hpp"
#include "engine/app/app.hpp"
#include "vocab/login/screen.hpp"

namespace cashshop {

void CashShopPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Shop>();
    app.insert_resource(Fetch{});
    if (!app.world().has_resource<Kinds>()) app.init_resource<Kinds>();
    if (!app.world().has_resource<Toggle>()) app.init_resource<Toggle>();
    if (!app.world().has_resource<ui::Panes>()) app.init_resource<ui::Panes>();
    if (!app.world().has_resource<windows::Pictures>()) app.init_resource<windows::Pictures>();
    app.add_message<online::NetEvent>();
    app.add_systems(Update, chain(key, packets, receive, clicks, wheel, dev, watch, cashshop::build, twinkle).after(online::sets::Pump).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnEnter(login::Screen::Playing), ask_catalog_system);
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace cashshop
