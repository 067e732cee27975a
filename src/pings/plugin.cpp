// The pings' plug-in: the marks resource, the request message and the chain in Update after
// the hero's click-to-move, while playing; the reset on leaving play.
#include "pings/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "pings/systems.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"

namespace pings {

void PingsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Marks>()) app.init_resource<Marks>();
    app.add_message<Place>().add_message<audio::Sfx>().add_message<online::NetEvent>();
    app.add_systems(Update, engine::ecs::systems(world_click, dev, send, receive, draw, arrows)
                                .chain()
                                .after(player::sets::ClickToMove)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace pings
