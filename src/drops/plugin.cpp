// The ground drops' build step: the resources (each only when missing) and the Hop message;
// the hover after the server's events and the windows' pointer test; one Update chain from
// forgetting a map to the click pick-up, between the hero's click-to-move and his control.
#include "drops/plugin.hpp"

#include "drops/systems.hpp"
#include "engine/app/app.hpp"
#include "vocab/player/sets.hpp"
#include "vocab/windows/sets.hpp"

namespace drops {

namespace {

template <class R>
void insert_missing(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

}  // namespace

void DropsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using namespace engine::ecs;
    insert_missing<Drops>(app);
    app.add_message<Hop>();
    insert_missing<HoveredDrop>(app);
    insert_missing<ShowNames>(app);
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<effects::MedalLands>();
    app.add_message<hud::PickupAsked>();
    app.add_systems(PreUpdate, systems(hover).after(online::sets::Pump).after(windows::sets::Pointer));
    app.add_systems(Update, chain(forget_map, on_server, hop, fall, names, light_up, space, pick_up)
                                .after(player::sets::ClickToMove)
                                .before(player::sets::Control));
}

}  // namespace drops
