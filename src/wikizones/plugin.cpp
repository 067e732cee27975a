// The wiki zones' plug-in: wikizones::bar in Update while playing.
#include "wikizones/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "vocab/login/screen.hpp"
#include "wikizones/wikizones.hpp"
#include "vocab/inventory/inventory.hpp"

namespace wikizones {

void WikiZonesPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<wiki::Under>()) app.init_resource<wiki::Under>();
    app.add_systems(Update, engine::ecs::systems(bar).run_if(in_state(login::Screen::Playing)));
}

}  // namespace wikizones
