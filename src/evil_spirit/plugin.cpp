/*
 * Hooks the spirit scan into the app: the chain runs cast_echo before hit, so an echo opens its
 * budget before the scans of the same update spend it.
 */
#include "evil_spirit/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "evil_spirit/evil_spirit.hpp"
#include "vocab/login/screen.hpp"

namespace evil_spirit {

void EvilSpiritPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using namespace engine::ecs;
    app.add_message<SpiritScan>();
    app.add_message<online::NetEvent>();
    // A Budget that is already in the world is kept.
    if (!app.world().has_resource<Budget>()) app.init_resource<Budget>();
    app.add_systems(Update, chain(cast_echo, hit).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace evil_spirit
