// The Rirevo homing skull: it turns toward its target by at most 10 degrees a tick on each axis
// with a random wobble, keeps between 100 and 400 above the ground, and leaves a fire trail and
// two ribbons from its wings; it dives and dims over its last ten ticks.
#include "effects/engine/kinds/rirevo.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/scene.hpp"

namespace effects::rirevo {

using engine::render::Transform;

namespace {

constexpr float DEG = 57.29578f;

// An angle error wrapped into [-180, 180) and held within 10 degrees.
float error(float aim, float now) {
    float e = std::fmod(aim - now + 180.0f, 360.0f);
    if (e < 0) e += 360.0f;
    return std::clamp(e - 180.0f, -10.0f, 10.0f);
}

float wobble(Roll& roll, float gain) { return (32 * roll.draw() - 16) * gain; }

void wing(FxRun& run, glm::vec3 at, std::uint32_t ribbon) {
    Scene& scene = run.fxs.scene;
    Particle glow = internal::sprite("Effect/flare01.OZJ", at, 1, 1.0f);
    glow.colour = {1, 0, 0};
    (void)scene.push(glow);
    Particle shine = internal::sprite("Effect/Shiny02.OZJ", at, 1, 0.5f);
    shine.angle = 360 * run.roll.draw();
    shine.colour = glm::vec3(0.5f);
    (void)scene.push(shine);
    scene.drive(ribbon, at);
}

bool skull(FxRun& run, Fx& fx, kinds::RirevoEffect k, float ground, float r) {
    const Transform* target = k.target ? run.bodies.try_get(*k.target) : nullptr;
    if (!target) {
        run.fxs.scene.drive(k.ribbon_a, fx.pos);
        run.fxs.scene.drive(k.ribbon_b, fx.pos);
        return true;
    }
    const glm::vec3 to = target->translation - fx.pos;
    const float aim_yaw = std::atan2(to.x, -to.y) * DEG;
    const float aim_pitch = std::atan2(-(to.z + 200), std::hypot(to.x, to.y)) * DEG;
    const float pitch_err = error(aim_pitch, k.pitch), yaw_err = error(aim_yaw, k.yaw);
    k.pitch_wobble += wobble(run.roll, 0.2f);
    k.yaw_wobble += wobble(run.roll, 0.8f);
    k.pitch += pitch_err + k.pitch_wobble;
    k.yaw += yaw_err + k.yaw_wobble;
    const float above = fx.pos.z - ground;
    if (fx.life < 10) {
        if (k.pitch <= 80) k.pitch += 5;
    } else if (above < 100) {
        k.pitch = -5, k.pitch_wobble = 0;
    } else if (above > 400) {
        k.pitch = 5, k.pitch_wobble = 0;
    }
    const glm::quat q = glm::angleAxis(k.yaw / DEG, glm::vec3(0, 0, 1)) * glm::angleAxis(k.pitch / DEG, glm::vec3(1, 0, 0));
    fx.pos += q * glm::vec3(0, -45, 0);

    Scene& scene = run.fxs.scene;
    Particle trail = internal::sprite("Effect/Fire01.OZJ", fx.pos, 20, (0.5f + 0.4f * run.roll.draw()) * 1.2f);
    trail.size_step = -0.02f;
    trail.angle = 360 * run.roll.draw();
    trail.fade_out = 20;
    (void)scene.push(trail);
    const float l = 0.7f + 0.3f * r;
    internal::ground_light(scene, fx.pos, {l, 0.3f * l, 0.1f * l}, 4);
    wing(run, fx.pos + 2.0f * (q * glm::vec3(-7, -18, 6)), k.ribbon_a);
    wing(run, fx.pos + 2.0f * (q * glm::vec3(7, -18, 6)), k.ribbon_b);

    if (auto m = internal::model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        t.translation = fx.pos;
        t.rotation = q;
        std::get<0>(*m).set_if_neq(t);
        internal::set_model_light(run, *fx.model, fx.life < 10 ? 0.5f * std::pow(1.2f, float(fx.life - 10)) : 0.5f);
    }
    k.pitch_wobble *= 0.6f;
    k.yaw_wobble *= 0.8f;
    fx.kind = k;
    return false;
}

}  // namespace

bool tick(FxRun& run, Fx& fx, kinds::RirevoEffect fields, glm::vec3 hero_at) {
    (void)hero_at;  // read by the Rirevo effects not built here
    const float ground = run.fxs.map.terrain.height_at(fx.pos.x, fx.pos.y);
    const float r = run.roll.draw();
    if (fields.sub == SKULL) return skull(run, fx, fields, ground, r);
    return false;
}

}  // namespace effects::rirevo
