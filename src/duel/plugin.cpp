// The duel plug-in: packets, opponent, ok_button, score_window and result_box, chained, while
// playing; the fight and the duel partner are emptied on leaving.
#include "duel/plugin.hpp"

#include "duel/systems.hpp"
#include "engine/app/app.hpp"
#include "vocab/login/screen.hpp"

namespace duel {

void DuelPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Fight>();
    if (!app.world().has_resource<combat::PkStates>()) app.init_resource<combat::PkStates>();
    app.add_message<online::NetEvent>().add_message<audio::Sfx>();
    app.add_systems(Update, chain(packets, opponent, ok_button, score_window, result_box)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace duel
