// The opening scene's plug-in: its state, its system after the hero's control (its camera is the
// last word) and the reset on leaving the game.
#include "voveved_intro/plugin.hpp"

#include "engine/app/app.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"
#include "voveved_intro/intro.hpp"

namespace voveved_intro {

namespace {

void reset(ecs::ResMut<Intro> intro) { *intro = Intro{}; }

}  // namespace

void VovevedIntroPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.insert_resource(Intro{});
    if (!app.world().has_resource<voveved::Voveved>()) app.init_resource<voveved::Voveved>();
    if (!app.world().has_resource<ui::Panes>()) app.init_resource<ui::Panes>();
    app.add_message<online::NetEvent>().add_message<audio::SfxAt>().add_message<effects::TankerShot>();
    app.add_systems(Update, systems(run).after(player::sets::Control).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace voveved_intro
