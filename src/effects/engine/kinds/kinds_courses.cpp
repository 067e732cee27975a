// The kinds that keep a course of their own rather than falling: the flying spear that goes
// straight, the fire burst that homes on its target leaving burning parts behind, and the
// flame run that crawls along the ground.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float RAD = 0.017453292f;
constexpr float SPEAR_STEP = 70.0f;
constexpr float BURST_STEP = 26.0f;
constexpr float BURST_REACH = 300.0f;  // how far ahead a fire burst without a target aims
constexpr float ARRIVED = 60.0f;
constexpr float TIP = 20.0f;           // degrees a fire burst's heading tips upward, half the time
constexpr float RUN_STEP = 35.0f;
constexpr float RUN_LIFT = 3.0f;       // a flame run keeps this far above the ground

// `v` tipped upward by `degrees` about the horizontal axis across it.
glm::vec3 tipped(glm::vec3 v, float degrees) {
    const glm::vec3 across = glm::cross(v, glm::vec3(0, 0, 1));
    const float len = glm::length(across);
    const glm::vec3 axis = len > 0.0f && std::isfinite(len) ? across / len : glm::vec3(1, 0, 0);
    return glm::angleAxis(degrees * RAD, axis) * v;
}

// One sub-step of a fire burst toward `aim`: steer, maybe tip, move, shed fire and a part.
void burst_step(FxRun& run, Fx& fx, kinds::FireBurst& burst, glm::vec3 aim) {
    fx.dir = home(fx.dir, aim - fx.pos, burst.turn_limit);
    if (run.roll.draw() < 0.5f) fx.dir = tipped(fx.dir, TIP);
    fx.pos += fx.dir * BURST_STEP;
    if (glm::distance(fx.pos, aim) < ARRIVED) fx.speed = 1.0f;
    Particle fire = sprite("Effect/Fire02.OZJ", fx.pos, 12, 0.8f);
    const glm::vec3 away = jitter(run.roll, fx.dir, 180);
    fire.vel = away * uniform(run.roll, 9.6f, 11.7f) * 0.1f;
    fire.rise_accel = 0.4f;
    fire.size_step = 0.02f;
    fire.colour = glm::vec3(2.4f);
    fire.colour_decay = 0.85f;
    (void)run.fxs.scene.push(fire);
    Transform t = Transform::from_translation(fx.pos);
    t.rotation = arc(fx.dir);
    t.scale = glm::vec3(0.5f);
    StillLook look;
    look.light_add = glm::vec3(1.0f);
    const auto part = run.fxs.still_with("Skill/PierPart.bmd", t, look);
    (void)spawn_fx(run.fxs, kinds::BurstPart{}, std::max(fx.life, 1), fx.pos, fx.dir, std::nullopt, part);
    burst.turn_limit += fx.life < 10 ? 0.5f : 0.4f;
}

}  // namespace

bool flying_spear(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    fx.pos += fx.dir * SPEAR_STEP;
    if (auto m = model_of(run, fx)) {
        Transform tr = std::get<0>(*m).read();
        tr.translation = fx.pos;
        tr.rotation = arc(fx.dir) * glm::angleAxis(float(fx.age) * 90 * RAD, glm::vec3(0, 1, 0));
        std::get<0>(*m).set_if_neq(tr);
    }
    if (run.roll.draw() < 0.5f) {
        Particle smoke = sprite("Effect/smoke01.OZJ", fx.pos, 16, uniform(run.roll, 0.48f, 0.79f));
        smoke.size_step = 0.05f;
        smoke.rise = 1.0f;
        smoke.fade_out = 8.0f;
        (void)scene.push(smoke);
    }
    for (int i = 0; i < 2; ++i) (void)scene.push(rising_flame(run.roll, fx.pos));
    Particle shine = sprite("Effect/Shiny02.OZJ", fx.pos, 1, uniform(run.roll, 1.6f, 3.0f));
    shine.angle = 360 * run.roll.draw();
    (void)scene.push(shine);
    const float k = flicker(t.roll);
    ground_light(scene, fx.pos, {0.6f * k, 0.8f * k, 0.8f * k}, 2.0f);
    return fx.life < 1;
}

bool fire_burst(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    auto* burst = std::get_if<kinds::FireBurst>(&fx.kind);
    if (!burst) return fx.life < 1;
    const glm::vec3 aim = t.has_target ? t.tpos + glm::vec3(0, 0, burst->aim_height) : fx.pos + fx.dir * BURST_REACH;
    const float whole = std::floor(burst->steps);
    // A steps value past any sensible count is a broken record, not a reason to stall.
    const int n = whole >= 2 && whole < 64 ? int(whole) : whole >= 64 ? 64 : 1;
    for (int i = 1; i < n; ++i) burst_step(run, fx, *burst, aim);
    burst->steps += 0.1f;
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {k, 0.4f * k, 0.1f * k}, 1.5f);
    if (fx.life == 1) engine::log::debug("effects: fire burst trail circled {} ticks", fx.age);
    return fx.life < 1;
}

bool flame_run(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto* flame = std::get_if<kinds::FlameRun>(&fx.kind);
    if (!flame) return fx.life < 1;
    const float x = fx.pos.x + fx.dir.x * RUN_STEP, y = fx.pos.y + fx.dir.y * RUN_STEP;
    fx.pos = {x, y, run.fxs.map.terrain.height_at(x, y) + RUN_LIFT};
    flame->strength -= flame->strong ? 0.14f : 0.04f;
    if (flame->strength < 0.1f) flame->strength = 0;
    size(run, fx, flame->strength);
    const float f = (flame->strength - 0.4f) * 3.5f - std::floor(20 * run.roll.draw()) / 100;
    if (f <= 0) return fx.life < 1;
    const float u1 = run.roll.draw(), u2 = run.roll.draw(), u3 = run.roll.draw();
    const float push = u3 < 0.7f ? f * (std::floor(20 * run.roll.draw()) / 10 - 1) : 0.0f;
    const float side = u1 < 0.5f ? 0.0f : 0.5f * f;
    const float rise = f * (std::floor(100 * u2) / 100 + 1.8f);
    Particle p = sprite("Effect/Flame01.OZJ", {fx.pos.x + side, fx.pos.y + side, fx.pos.z}, 33, f);
    p.vel = -fx.dir * push;
    p.rise = 0.5f * rise;
    p.size_step = -rise / 95;
    p.angle = 360 * run.roll.draw() - 180;
    p.spin = side > 0 ? 2.0f : -2.0f;
    p.colour_decay = 0.99304867f;
    (void)run.fxs.scene.push(p);
    return fx.life < 1;
}

}  // namespace effects::internal
