// The fortress event's plug-in: its state and altar message, its Update chain while playing
// (the frames, the walk map, the altars, the hidden monsters, the statue, the chaos machine's
// question, the monster skills) and the reset on leaving the game.
#include "voveved/plugin.hpp"

#include "engine/app/app.hpp"
#include "vocab/login/screen.hpp"
#include "voveved/systems.hpp"

namespace voveved {

namespace {

void reset(engine::ecs::ResMut<Voveved> v) { *v = Voveved{}; }

}  // namespace

void VovevedPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Voveved>()) app.init_resource<Voveved>();
    if (!app.world().has_resource<ui::Asks>()) app.init_resource<ui::Asks>();
    app.add_message<AltarClick>().add_message<online::NetEvent>().add_message<world::MapSwitched>();
    app.add_message<audio::Sfx>().add_message<effects::TankerShot>().add_message<ui::Answer>();
    app.add_systems(Update, chain(packets, walk_map, altar_ask, contract, hide_npcs, barrier, chaos_ask, monster_skills)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace voveved
