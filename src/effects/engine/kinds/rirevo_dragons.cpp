// Rirevo's dragon call and its heads: the call spawns twenty heads on its first tick and four
// more on its 7th to 10th; each head spirals up on a driven ribbon, smoking, its model glowing
// with red eyes for its first 30 ticks and throwing up water where it crosses the sea.
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/kinds/rirevo.hpp"
#include "effects/engine/scene.hpp"
#include "engine/log/log.hpp"

namespace effects::rirevo {

using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr float DEG = 57.29578f;
constexpr glm::vec3 UP{0, 0, 1};

// The head model's rotation: tilted -30 degrees about x, then turned by the spin about z.
glm::quat head_turn(float spin) {
    return glm::angleAxis(spin / DEG, UP) * glm::angleAxis(-30 / DEG, glm::vec3(1, 0, 0));
}

int below(Roll& roll, int n) { return int(roll.draw() * float(n)); }

}  // namespace

void dragon(Fxs& fxs, Roll& roll, glm::vec3 point, float heading) {
    const float t = float(below(roll, 360));  // radians, as the call has always thrown them
    const float distance = float(200 + below(roll, 600));
    const glm::vec3 start{point.x + std::sin(t) * distance, point.y + std::cos(t) * distance, 0};
    const float spin = float(below(roll, 360));
    Transform at = Transform::from_translation(start);
    at.rotation = head_turn(spin);
    const auto model = fxs.model_playing(DRAGON_HEAD_MODEL, at, 254, glm::vec3(0.0f), true, 1.0f, 0.3f);
    if (!model && !std::exchange(fxs.scene.warned_heads, true))
        log::warn("effects: Rirevo's {} is missing", DRAGON_HEAD_MODEL);
    if (model) fxs.commands.entity(*model).insert(assets::GroundLight{glm::vec3(0.3f)});
    J j = make_joint(jk::Driven{}, "Effect/JointSpirit02.OZJ", start, UP, 2, 100, 15);
    j.colour = glm::vec3(0.7f);
    const std::uint32_t ribbon = fxs.scene.add_joint(j).value_or(0);
    (void)spawn_fx(fxs, kinds::RirevoEffect{kinds::rirevo::DragonHead{spin, heading, 0, 50, ribbon}}, 39, start,
                   {0, -1, 0}, std::nullopt, model);
}

namespace internal {

bool dragon_call(FxRun& run, Fx& fx, kinds::rirevo::DragonCall k) {
    const float heading = float(k.counter) * 30;
    if (fx.age == 1) {
        for (int i = 0; i < 20; ++i) dragon(run.fxs, run.roll, fx.pos, heading);
        log::debug("effects: Rirevo calls 20 dragon heads (his boss skill effect, sub-effect 1)");
    }
    if (k.counter >= 6 && k.counter <= 9) dragon(run.fxs, run.roll, fx.pos, heading);
    ++k.counter;
    fx.kind = kinds::RirevoEffect{k};
    return false;
}

bool dragon_head(FxRun& run, Fx& fx, kinds::rirevo::DragonHead k) {
    Scene& scene = run.fxs.scene;
    Particle smoke = effects::internal::sprite("Effect/smoke01.OZJ", fx.pos, 40, (0.08f + 0.32f * run.roll.draw()) * 7);
    smoke.vel = {0.29f, 0.29f, 0};
    smoke.rise_accel = 0.019f;
    smoke.size_step = 0.0045f;
    smoke.angle = 360 * run.roll.draw();
    smoke.colour = glm::vec3(0.5f);
    smoke.fade_out = 40;
    (void)scene.push(smoke);
    scene.drive(k.ribbon, fx.pos);
    if (fx.age < 31) {
        if (fx.pos.z >= 300 && fx.pos.z < 600 && run.roll.draw() < 0.5f)
            (void)water_jet(run.fxs, {fx.pos.x, fx.pos.y, SEA}, 30 * float(below(run.roll, 24)), 20);
        if (auto m = effects::internal::model_of(run, fx)) {
            k.spin += float(10 + below(run.roll, 10));
            auto& [transform, animated, still] = *m;
            (void)still;
            Transform t = transform.read();
            t.translation = fx.pos;
            t.rotation = head_turn(k.spin);
            transform.set_if_neq(t);
            if (animated && animated->model) {
                const float pulse = eye_pulse(scene.tick);
                for (std::size_t b : {std::size_t(3), std::size_t(4)})
                    if (auto at = model_bone(*animated, t, b, glm::vec3(0.0f))) eye_glow(scene, *at, pulse);
            }
        }
    } else if (fx.model) {
        run.fxs.commands.entity(*fx.model).despawn();
        fx.model.reset();
    }
    const float step = fx.life % 12 < 6 ? 6.0f : -6.0f;
    k.pitch += step;
    k.speed += 3;
    k.heading += 10;
    const glm::quat q = glm::angleAxis(k.heading / DEG, UP) * glm::angleAxis((-k.pitch - 90) / DEG, glm::vec3(1, 0, 0));
    fx.pos += q * glm::vec3(0, -k.speed, 0);
    fx.kind = kinds::RirevoEffect{k};
    return false;
}

}  // namespace internal

}  // namespace effects::rirevo
