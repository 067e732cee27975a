// The help plug-in: help::help in Update while playing. Nothing else.
#include "help/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "help/window.hpp"
#include "net/addr.hpp"
#include "ui/panes.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/login/screen.hpp"

namespace help {

void HelpPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_systems(Update, engine::ecs::systems(help).run_if(in_state(login::Screen::Playing)));
}

}  // namespace help
