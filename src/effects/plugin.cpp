// effects::EffectsPlugin: the effect clock, the random draw, the buffs and bursts the effect
// engine offers so far.
#include "effects/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

using namespace engine::ecs;

namespace {

void clock(ResMut<Clock> c, Res<engine::time::Time<>> time);

}  // namespace

void EffectsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Clock>();
    if (!app.world().has_resource<Roll>()) app.init_resource<Roll>();
    app.init_resource<Buffs>();
    app.init_resource<Inbound>();
    app.add_message<Bomb>();
    app.add_message<PersonaSpirits>();
    app.add_systems(Update, systems(clock));
}

namespace {

void clock(ResMut<Clock> c, Res<engine::time::Time<>> time) { advance(*c, time->delta_secs()); }

}  // namespace

}  // namespace effects
