// The helper window's build step: its resource, the developer opening and presets, its chain
// of input, keeping and drawing systems while playing, and the reset on leaving the game.
#include "helper_ui/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "helper_ui/corner.hpp"
#include "helper_ui/systems.hpp"
#include "helper_ui/wide/span.hpp"
#include "vocab/login/screen.hpp"

namespace helper_ui {

namespace {

template <class R>
void insert_missing(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

}  // namespace

void HelperUiPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using namespace engine::ecs;
    engine::input::add_input_messages(app);  // Shift+Z read from Z's own press
    insert_missing<Ui>(app);
    insert_missing<helper::Setup>(app);
    insert_missing<helper::Helper>(app);
    insert_missing<ui::Panes>(app);
    insert_missing<ui::Fields>(app);
    app.add_message<helper::Play>();
    app.add_message<ui::Submit>();
    app.add_systems(Startup, corner_setup);
    app.add_systems(OnEnter(login::Screen::Playing), dev_open);
    app.add_systems(Update, systems(dev_state).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, chain(keys, wide::span, corner, clicks, levels, submitted, fields, keep, helper_ui::build, dark)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(corner_tip).after(corner).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace helper_ui
