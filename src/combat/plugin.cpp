// The fighting's build step, the actor under the pointer and the system that lets nocked arrows
// go unseen.
#include "combat/plugin.hpp"

#include "combat/combat.hpp"
#include "combat/hover.hpp"
#include "combat/pk.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "vocab/windows/sets.hpp"

namespace combat {

using namespace engine::ecs;

namespace {
void loose(Commands commands, Query<Entity, const Nock> nocks);
}  // namespace

void CombatPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<PkStates>()) app.init_resource<PkStates>();
    app.init_resource<Hovered>();
    app.add_systems(PreUpdate, systems(hover).after(windows::sets::Pointer).after(sets::UiFocus));
    app.add_systems(Update, systems(loose));
}

namespace {

void loose(Commands commands, Query<Entity, const Nock> nocks) {
    for (auto [e, n] : nocks) {
        engine::log::debug("combat: an arrow of {} is loosed{}", n.shooter.bits(), n.target ? " at its target" : "");
        commands.entity(e).despawn();
    }
}

}  // namespace

}  // namespace combat
