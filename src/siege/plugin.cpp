// The siege NPC windows' plug-in: packets, talks, clicks, answers, closing, the throne and
// build, chained, while playing; everything but the throne is emptied on leaving. The store
// tax lives in siege_war::Siege, which the NPC store reads; the throne in siege_war::Throne,
// which the hero's control reads.
#include "siege/plugin.hpp"

#include "engine/app/app.hpp"
#include "siege/systems.hpp"
#include "vocab/login/screen.hpp"

namespace siege {

void SiegePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Siege>();
    if (!app.world().has_resource<siege_war::Siege>()) app.init_resource<siege_war::Siege>();
    if (!app.world().has_resource<siege_war::Throne>()) app.init_resource<siege_war::Throne>();
    app.add_message<online::NetEvent>().add_message<ui::Answer>();
    app.add_systems(Update, chain(packets, talks, clicks, answers, closing, throne, siege::build)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace siege
