// menu::MenuPlugin: the options record, read once from the options file before any system
// runs, and the game menu's systems: ten chained in Update while playing, the input freeze in
// PreUpdate in every state, the options opened on entering play and everything closed on leaving.
#include "menu/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "menu/systems.hpp"
#include "vocab/login/screen.hpp"

namespace menu {

void MenuPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::chain;
    using engine::ecs::systems;
    if (!app.world().has_resource<Menu>()) app.insert_resource(load());
    app.init_resource<BackWait>().init_resource<Moves>().init_resource<Cover>().init_resource<helper::Setup>();
    app.add_message<online::NetEvent>().add_message<ui::Answer>().add_message<login::ToServerList>();
    app.add_message<engine::app::AppExit>();
    app.add_systems(Update, chain(scroll_warps, countdown, back_timeout, key_config, first_ask, menu::build, buttons, sliders,
                                  hover, refused_rows, save, move_pane)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(PreUpdate, systems(swallow).after(sets::InputRead).before(sets::UiFocus));
    app.add_systems(OnEnter(login::Screen::Playing), open_options);
    app.add_systems(OnExit(login::Screen::Playing), close_all);
}

}  // namespace menu
