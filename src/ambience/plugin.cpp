// The ambience plug-in's build step: its resources, then every system in its schedule. The
// scenery systems run in Update in no fixed order among themselves, except that the rain,
// its splashes and the mist run chained, so the mist sees this frame's fortress weather.
#include "ambience/plugin.hpp"

#include "ambience/creatures.hpp"
#include "ambience/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "vocab/login/screen.hpp"

namespace ambience {

void AmbiencePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::chain;
    using engine::ecs::systems;

    app.add_message<RavenFx>();
    app.init_resource<CryWeather>();
    app.init_resource<Spawned>();
    if (!app.world().has_resource<world::TerrainLights>()) app.init_resource<world::TerrainLights>();
    app.add_message<world::MapSwitched>().add_message<audio::SfxAt>().add_message<effects::Mist>();
    app.add_message<pet::RavenAttack>();

    app.add_systems(Update, systems(spawn).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(birds, leaves, pets, mounts, ravens, sandstorm, flashes));
    app.add_systems(Update, chain(rain, splash, mist));
    app.add_systems(Update, systems(bahamuts).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, aurora_layers);
    app.add_systems(Update, systems(aurora).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), clear);
}

}  // namespace ambience
