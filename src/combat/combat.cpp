// Arrows nocked by the actors and the hero: taken up and dropped until arrows fly.
#include "combat/combat.hpp"
#include "combat/pk.hpp"

#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"

namespace combat {

using namespace engine::ecs;

namespace {

void loose(Commands commands, Query<Entity, const Nock> nocks) {
    for (auto [e, n] : nocks) {
        engine::log::debug("combat: an arrow of {} is loosed{}", n.shooter.bits(), n.target ? " at its target" : "");
        commands.entity(e).despawn();
    }
}

}  // namespace

void volley(Commands& commands, const net::WornSet& look, Entity caster, float rotation, glm::vec3 aim) {
    engine::log::debug("combat: a volley of {} turned {:.0} toward {:.0},{:.0}", caster.bits(), rotation, aim.x, aim.y);
    commands.spawn(Nock{caster, std::nullopt, look, aim});
}

void CombatPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<PkStates>()) app.init_resource<PkStates>();
    app.add_systems(Update, systems(loose));
}

}  // namespace combat
