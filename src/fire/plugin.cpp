// The fire plug-in's build step: its four resources, then one set of eight entries in Update,
// each emitter chained before its animator, with no run condition: markers and sprites belong
// to the map and go with it.
#include "fire/plugin.hpp"

#include "engine/app/app.hpp"
#include "fire/systems.hpp"

namespace fire {

void FirePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::chain;
    using engine::ecs::systems;
    if (!app.world().has_resource<Look>()) app.init_resource<Look>();
    if (!app.world().has_resource<Bubbles>()) app.init_resource<Bubbles>();
    if (!app.world().has_resource<Sparks>()) app.init_resource<Sparks>();
    if (!app.world().has_resource<Pyres>()) app.init_resource<Pyres>();
    app.add_message<effects::MapFlame>();
    app.add_systems(Update, chain(burn, flames));
    app.add_systems(Update, chain(kindle, embers));
    app.add_systems(Update, systems(glints));
    app.add_systems(Update, chain(puff, drift));
    app.add_systems(Update, chain(bubble, rise));
    app.add_systems(Update, chain(sparkle, sparks));
    app.add_systems(Update, chain(pyre, flare));
    app.add_systems(Update, systems(flame_spots));
}

}  // namespace fire
