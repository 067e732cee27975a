// effects::spawn: the steps every cast shares, then the dispatch by skill number.
#include "effects/engine/spawn.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/skills/skill_fx.hpp"
#include "engine/log/log.hpp"

namespace effects {

namespace {

// The burst of the weapon skills 19 to 23 at their target: a flash and twenty bouncing sparks.
void weapon_burst(Scene& scene, Roll& roll, glm::vec3 target) {
    // Flash and sparks share one point 100 above the target's position.
    const glm::vec3 at = target + glm::vec3(0, 0, 100);
    Particle flash;
    flash.texture = "Effect/Spark03.OZJ";
    flash.pos = at;
    flash.life = 2;
    flash.size = 1.0f;
    // Two steps of -0.5 take the size from 1 to 0, in line with the life of 2.
    flash.size_step = -0.5f;
    (void)scene.push(flash);
    for (int i = 0; i < 20; ++i) {
        const float a = 360 * roll.draw() * 0.017453292f;
        // A level unit heading; angle 0 gives (0, -1, 0), the same zero direction the aim uses.
        const glm::vec3 d{std::sin(a), -std::cos(a), 0.0f};
        Particle spark;
        spark.texture = "Effect/Spark02.OZJ";
        spark.pos = at;
        spark.life = std::int32_t(15 * roll.draw() + 24);
        spark.vel = d * (1.9f * roll.draw() + 2);
        spark.rise = 15 * roll.draw() + 6;
        spark.rise_accel = -2;
        spark.size = 0.3f * roll.draw() + 0.4f;
        spark.fade_out = 16;
        spark.bounce = true;
        (void)scene.push(spark);
    }
}

// The skills' own effects; the numbers no range knows make nothing more.
void own_effects(Fxs& fxs, Roll& roll, const Cast& cast, const CastAim& aim, Sounds& sounds) {
    internal::SkillCast s{fxs, roll, cast, aim, sounds, fxs.scene.novas};
    if (cast.skill <= 17) (void)internal::skills_1_to_17(s);
    else if (cast.skill <= 50) (void)internal::skills_19_to_50(s);
    else (void)internal::skills_52_to_78(s);
}

// An absent look and an empty slot give the same result, so callers need only one test. The slot
// is not checked; the two callers pass 0 and 1.
std::optional<net::Worn> hand(const std::optional<net::WornSet>& look, std::size_t slot) {
    if (!look) return std::nullopt;
    return (*look)[slot];
}

}  // namespace

CastAim aim_of(const engine::render::Transform& caster, std::optional<glm::vec3> target) {
    CastAim a;
    // An unrotated caster looks along -y. Dropping z before normalising keeps a tilted caster's
    // facing at full length in the ground plane.
    glm::vec3 f = caster.rotation * glm::vec3(0, -1, 0);
    f.z = 0;
    a.facing = normalize_or(f, {0, -1, 0});
    a.dir = a.facing;
    // Without a difference in x or y there is no heading to take, so the facing stays. A caster at
    // (100, 100) with a target at (100, 400) aims at (0, 1, 0).
    if (target && (target->x != caster.translation.x || target->y != caster.translation.y)) {
        const glm::vec3 d{target->x - caster.translation.x, target->y - caster.translation.y, 0};
        a.dir = normalize_or(d, a.facing);
    }
    a.rotation = arc(a.dir);
    return a;
}

std::optional<net::Worn> right_hand(const std::optional<net::WornSet>& look) { return hand(look, 0); }
std::optional<net::Worn> left_hand(const std::optional<net::WornSet>& look) { return hand(look, 1); }

void spawn(Fxs& fxs, Roll& roll, const Cast& cast, Sounds& sounds) {
    // A copy, since the target may be replaced. That must happen before aim_of, or the heading
    // would still point at the old target.
    Cast c = cast;
    if (c.spot && aims_at_spot(c.skill)) c.target = c.spot;
    const CastAim aim = aim_of(c.caster_at, c.target);
    // The burst needs a target and draws from the roll before the skill's own effects do.
    if (c.skill >= 19 && c.skill <= 23 && c.target) weapon_burst(fxs.scene, roll, *c.target);
    if (c.skill >= 1 && c.skill <= 78) own_effects(fxs, roll, c, aim, sounds);
}

}  // namespace effects
