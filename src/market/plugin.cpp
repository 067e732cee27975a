// The market plug-in: its resources, its Update chain while playing and the reset on leaving
// the game.
#include "market/plugin.hpp"

#include "engine/app/app.hpp"
#include "market/systems.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"

namespace market {

void MarketPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // A market, window or picture resource that is already there is kept with its contents, while
    // Fetch is put in fresh each time.
    if (!app.world().has_resource<Market>()) app.init_resource<Market>();
    app.insert_resource(Fetch{});
    if (!app.world().has_resource<windows::Open>()) app.init_resource<windows::Open>();
    if (!app.world().has_resource<windows::Pictures>()) app.init_resource<windows::Pictures>();
    app.add_message<online::NetEvent>();
    app.add_message<ui::Answer>();
    app.add_message<ui::Submit>();
    app.add_message<social::Social>();
    app.add_systems(Startup, make_art);
    // The order carries data within one frame: packets runs after the network pump and so reads
    // that frame's events, and pictures, draw and tip come last to show what the systems before
    // them changed.
    app.add_systems(Update, chain(take_art, packets, fetched, closed, search, clicks, wheel, drop_in, answers, queue, dev, price_check, form, pictures, draw, tip).after(online::sets::Pump).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace market
