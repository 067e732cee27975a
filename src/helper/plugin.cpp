// The helper's build step: its resources unless another plug-in put them in first (the
// options window keeps the settings), its message, and the chain toggle, status, defaults,
// manual, hold, weapon_swap, price_sync, work (the tick), manual_mana, raven, before the
// hero's click-to-move while playing; leave on exit.
#include "helper/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "helper/gear.hpp"
#include "helper/run.hpp"
#include "helper/skills.hpp"
#include "helper/tick.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"

namespace helper {

namespace {

template <class R>
void insert_missing(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

}  // namespace

void HelperPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using namespace engine::ecs;
    engine::input::add_input_messages(app);  // Z's own press tells whether Shift went with it
    insert_missing<Helper>(app);
    insert_missing<Setup>(app);
    insert_missing<RavenHold>(app);
    app.add_message<Play>();
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<hud::PickupAsked>();
    app.add_systems(Update, chain(toggle, status, defaults, manual, hold, weapon_swap, price_sync, work, manual_mana, raven)
                                .run_if(in_state(login::Screen::Playing))
                                .before(player::sets::ClickToMove));
    app.add_systems(OnExit(login::Screen::Playing), leave);
}

}  // namespace helper
