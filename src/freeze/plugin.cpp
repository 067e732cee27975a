// freeze::FreezePlugin: the watch in Update while playing, after the hero's click-to-move has
// taken the frame's clicks; the pending click dropped on leaving play.
#include "freeze/plugin.hpp"

#include "freeze/freeze.hpp"
#include "freeze/systems.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"

namespace freeze {

void FreezePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Watch>()) app.init_resource<Watch>();
    app.add_systems(Update, engine::ecs::systems(watch)
                                .after(player::sets::ClickToMove)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), drop);
}

}  // namespace freeze
