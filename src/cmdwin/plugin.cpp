// The command plug-in: key, build, press, arm, aim, menu, follow, arrive, tag and the hover
// help run in this order before the hero's click-to-move, while playing.
#include "cmdwin/plugin.hpp"

#include "cmdwin/systems.hpp"
#include "engine/app/app.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"

namespace cmdwin {

void CommandPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Page>().init_resource<Walking>().init_resource<Following>();
    if (!app.world().has_resource<Armed>()) app.init_resource<Armed>();
    if (!app.world().has_resource<ui::CursorOverride>()) app.init_resource<ui::CursorOverride>();
    if (!app.world().has_resource<wiki::Lookup>()) app.init_resource<wiki::Lookup>();
    app.add_message<Arm>().add_message<Command>().add_message<social::Social>().add_message<world::MapSwitched>();
    app.add_systems(Update, chain(key, cmdwin::build, press, arm, aim, menu, follow, arrive, tag, hover_help)
                                .before(player::sets::ClickToMove)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace cmdwin
