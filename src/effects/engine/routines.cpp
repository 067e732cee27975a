// The spawning routines: practice casts, meteors and the light of effect models.
#include "effects/engine/routines.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/arrow.hpp"
#include "combat/combat.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/queue.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

glm::vec3 practice_aim(const Transform& caster) {
    // Models face -y at rest, so turning (0, -1, 0) by the rotation gives the facing; only its x
    // and y count for the aim.
    const glm::vec3 f = caster.rotation * glm::vec3(0, -1, 0);
    const glm::vec2 ground{f.x, f.y};
    const float len = glm::length(ground);
    // Normalising keeps the step 300 long however steep the facing: (0, -0.6, 0.8) still gives (0,
    // -300). The length test keeps out a division by nearly zero.
    const glm::vec2 step = len > 1e-4f ? ground / len * 300.0f : glm::vec2(0, -300);
    return caster.translation + glm::vec3(step, 0);
}

Entity practice(Fxs& fxs, std::uint16_t skill, Entity caster, const Transform& caster_at, std::optional<Entity> target,
                const net::WornSet& look) {
    const glm::vec3 aim = practice_aim(caster_at);
    if (skill == combat::ICE_ARROW && target) {
        combat::Nock nock{std::nullopt, *target, caster, look, combat::ICE_ARROW};
        fxs.commands.spawn(std::move(nock));
    }
    if (skill == combat::TRIPLE_SHOT) (void)combat::volley(fxs.commands, look, caster, caster_at.translation, aim);
    Pending p;
    p.caster = caster;
    p.target = target;
    p.aim = aim;
    // Tiles are 100 units wide, so an aim.x of 1234 gives tile 12. Negative values are raised to 0
    // first, since converting a negative float to unsigned is undefined.
    p.tile = std::array<std::uint32_t, 2>{std::uint32_t(std::max(0.0f, std::floor(aim.x / 100))),
                                          std::uint32_t(std::max(0.0f, std::floor(aim.y / 100)))};
    // Only the queued number changes, the same way LastCast keeps 150 as 50; the tests above use
    // the caller's number.
    p.skill = skill == 150 ? 50 : skill;
    return fxs.commands.spawn(std::move(p)).id();
}

Entity meteor_at(Fxs& fxs, Roll& roll, glm::vec3 point) {
    const glm::vec3 start{point.x + internal::uniform(roll, 130, 161), point.y, point.z + 400};
    Transform t = Transform::from_translation(start);
    t.scale = glm::vec3(internal::uniform(roll, 1.0f, 1.7f));
    // 400 down and about 146 sideways is a slant of 20 degrees, so the tilt suits the middle of
    // the random offset.
    t.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
    const auto model = fxs.model_playing("Skill/Fire01.bmd", t, std::nullopt, glm::vec3(1.0f), false, 0.55f, 0.3f);
    return spawn_fx(fxs, kinds::Meteor{}, 40, start, {0, -1, 0}, std::nullopt, model);
}

}  // namespace effects
