// tooltip::ItemHelpPlugin: the shown kind as a resource, the window's system while playing, and
// the window emptied on leaving the game.
#include "item_help/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "item_help/window.hpp"
#include "tooltip/item_help.hpp"
#include "vocab/login/screen.hpp"

namespace tooltip {

using namespace engine::ecs;

namespace {

// On leaving the game the item help shows nothing.
void forget(ResMut<ItemHelp> help) { help->kind.reset(); }

}  // namespace

void ItemHelpPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<ItemHelp>();
    app.add_systems(Update, systems(item_help_window).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), forget);
}

}  // namespace tooltip
