// The volley of Triple Shot: one nock aimed at a point.
#include "combat/combat.hpp"

#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"

namespace combat {

using namespace engine::ecs;

void volley(Commands& commands, const net::WornSet& look, Entity caster, float rotation, glm::vec3 aim) {
    engine::log::debug("combat: a volley of {} turned {:.0} toward {:.0},{:.0}", caster.bits(), rotation, aim.x, aim.y);
    commands.spawn(Nock{caster, std::nullopt, look, aim});
}

}  // namespace combat
