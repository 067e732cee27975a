// The chaos plug-in: its state, the shader installed at start, its Update chain while playing
// and the reset on leaving the game.
#include "chaos/plugin.hpp"

#include "chaos/systems.hpp"
#include "engine/app/app.hpp"
#include "vocab/login/screen.hpp"

namespace chaos {

namespace {

// Leaving the playing screen: the machine closes and forgets its answer and tax; the group
// stays as it was.
void reset(engine::ecs::ResMut<Mix> mix, Sparkles sparkles, engine::ecs::Commands commands) {
    const std::uint8_t group = mix.read().group;
    *mix = Mix{};
    mix->group = group;
    for (const engine::ecs::Entity e : sparkles) commands.entity(e).despawn();
}

}  // namespace

void ChaosPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Mix>();
    if (!app.world().has_resource<npc::Choice>()) app.init_resource<npc::Choice>();
    if (!app.world().has_resource<windows::Open>()) app.init_resource<windows::Open>();
    if (!app.world().has_resource<ui::Asks>()) app.init_resource<ui::Asks>();
    app.add_message<online::NetEvent>().add_message<npc::Chosen>().add_message<ui::Answer>().add_message<audio::Sfx>();
    app.add_systems(Startup, install_shader);
    app.add_systems(Update, chain(open_mix, menus, packets, draw, mix_button, glimmer)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace chaos
