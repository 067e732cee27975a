// world::WorldPlugin: the world's resources and messages, and every world system in its
// schedule and order. Reading it shows the map's life: loaded at start-up, switched after the
// server's events are pumped, screens in Update, fog late in PostUpdate.
#include "world/plugin.hpp"
#include "world/clouds.hpp"
#include "world/fade.hpp"
#include "world/grass.hpp"
#include "world/light.hpp"
#include "world/load.hpp"
#include "world/roofs.hpp"
#include "world/systems.hpp"
#include "world/water.hpp"

namespace world {

void WorldPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::chain;
    using engine::ecs::systems;

    // Map materials are unlit; lit ones get no ambient light of their own.
    app.insert_resource(engine::render::AmbientLight{engine::render::WHITE, 0.0f});
    app.add_message<MapSwitched>().add_message<ShowMap>().add_message<online::NetEvent>();

    app.add_systems(Startup, setup_world);
    app.add_systems(PreUpdate, systems(war_news).after(online::sets::Pump).before(switch_map));
    app.add_systems(PreUpdate, systems(switch_map).after(online::sets::Pump));
    app.add_systems(PreUpdate, chain(light_ground, light_objects).after(switch_map));
    app.add_systems(PreUpdate, systems(relight_war).after(switch_map).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset_war_light);

    if (!app.world().has_resource<WarLight>()) app.init_resource<WarLight>();
    if (!app.world().has_resource<NormalSum>()) app.init_resource<NormalSum>();
    if (!app.world().has_resource<Undrawn>()) app.init_resource<Undrawn>();
    if (!app.world().has_resource<Fetching>()) app.init_resource<Fetching>();
    if (!app.world().has_resource<Caustics>()) app.init_resource<Caustics>();
    if (!app.world().has_resource<TerrainLights>()) app.init_resource<TerrainLights>();
    if (!app.world().has_resource<SeaWaves>()) app.init_resource<SeaWaves>();
    app.add_systems(Update, chain(sea_waves, sea));
    app.add_message<audio::SfxAt>();
    // The chat core prints these lines once it is there; until then they only collect.
    if (!app.world().has_resource<chat::ChatLog>()) app.init_resource<chat::ChatLog>();

    app.add_systems(Update, chain(fetch_screen, loading_screen, fit_pictures));
    app.add_systems(PreUpdate, systems(hush).after(sets::InputRead));
    app.add_systems(Update, systems(flow_water, caustics, fade_roofs, redraw_ground, lamps, doors, arrive, relight,
                                    ripple_water, halt));
    app.add_systems(Update, systems(sway_grass, turn_clouds));
    app.add_observer(free_grass_mesh);

    if (!app.world().has_resource<GroundHidden>()) app.init_resource<GroundHidden>();
    app.add_systems(Update, systems(hover, bare_ground, hide_ground));
    app.add_systems(Update, systems(play_objects, wake_objects, animate_looks));
    app.add_systems(Update, systems(fade_screens).run_if(in_state(login::Screen::Playing)));

    app.add_systems(PostUpdate, systems(map_fog, unfog_blends).before(sets::AssetEvents));
}

}  // namespace world
