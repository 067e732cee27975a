// The kinds that fly, wander or ring the ground: the blue comet with its spray, the puff light
// and shock ring of the earthshake, the glow butterfly, the water surge and the fire ring.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float RAD = 0.017453292f;
constexpr std::string_view SMOKE = "Effect/smoke01.OZJ";
constexpr glm::vec3 Z{0, 0, 1};

// The butterfly's glow colours by hue; a hue above 2 counts as 2.
constexpr glm::vec3 BUTTERFLY_HUES[] = {{0.4f, 0.8f, 0.6f}, {0.4f, 0.6f, 0.8f}, {0.6f, 0.8f, 0.4f}};

// One spray direction of the comet from its three draws: a heading in the ground plane, then
// turned up to 45 degrees about the vertical and up to 45 about the heading's side.
glm::vec3 spray_way(float u1, float u2, float u3) {
    const float t = 360 * u1 * RAD;
    // A unit vector in the ground plane; u1 = 0 gives (0, 1, 0).
    const glm::vec3 d{-std::sin(t), std::cos(t), 0};
    // This is d crossed with Z, the horizontal axis at right angles to the heading.
    const glm::vec3 side = normalize_or({d.y, -d.x, 0}, {1, 0, 0});
    // The right-hand turn about the vertical is applied first, then the tilt about the side of the
    // unturned heading. With u2 = u3 = 0.5 both are zero and d comes back unchanged.
    const glm::quat turn = glm::angleAxis((90 * u3 - 45) * RAD, side) * glm::angleAxis((90 * u2 - 45) * RAD, Z);
    return normalize_or(turn * d, d);
}

float whole(float v) { return std::floor(v); }

}  // namespace

// Moves first, so the spray, glow and light all start from this tick's position; the model is
// brought there last.
bool blue_comet(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    fx.pos += fx.dir * 60.0f;
    const float k = flicker(t.roll);
    const glm::vec3 tint{0.3f * k, 0.6f * k, k}, above = fx.pos + glm::vec3(0, 0, 50);
    for (int i = 0; i < 4; ++i) {
        float u[6];
        // All six values are drawn first, in a fixed order: 0 to 2 for direction, 3 for speed, 4
        // for size and 5 for angle.
        for (float& v : u) v = run.roll.draw();
        Particle p = sprite(SMOKE, fx.pos, 10, 0.8f + 0.31f * u[4]);
        // The spray leaves at 40 to 47 in a random direction, independent of the comet's own
        // heading.
        p.vel = spray_way(u[0], u[1], u[2]) * (40 + 7 * u[3]);
        p.damping = 0.4f;
        p.size_step = 0.1f;
        p.angle = 360 * u[5];
        p.colour = {0.8f, 0.8f, 1.0f};
        p.fade_out = 8;
        (void)scene.push(p);
    }
    Particle glow = sprite(SMOKE, above, 50, 1.2f + 0.48f * run.roll.draw());
    glow.rise = -1;
    glow.size_step = 0.05f;
    glow.colour = tint;
    glow.fade_out = 50;
    (void)scene.push(glow);
    for (int i = 0; i < 2; ++i) {
        Particle shine = sprite("Effect/Shiny02.OZJ", above, 1, 1.5f);
        shine.angle = 360 * run.roll.draw();
        (void)scene.push(shine);
    }
    Particle core = sprite("Effect/flare01.OZJ", above, 1, 3.5f);
    core.colour = tint;
    (void)scene.push(core);
    ground_light(scene, fx.pos, tint, 3.0f);
    place(run, fx, fx.pos);
    return fx.life < 1;
}

bool puff_light(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const bool warm = std::get<kinds::PuffLight>(fx.kind).sub == 0;
    // A window counted on remaining life: one puff on each of four ticks. An effect that starts
    // with a life below 33 gives none.
    if (fx.life >= 33 && fx.life <= 36) {
        Particle puff = sprite(SMOKE, fx.pos + glm::vec3(60, -60, 50), 50, 2.0f);
        puff.size_step = 0.05f;
        puff.fade_out = 50;
        puff.colour = warm ? glm::vec3(1.0f, 0.8f, 0.6f) : glm::vec3(0.6f, 0.8f, 1.0f);
        (void)run.fxs.scene.push(puff);
    }
    // The model's light is left alone until the last ticks, then falls in eighths: life 7 gives
    // 0.875 and life 4 gives 0.5.
    if (fx.life < 8) light(run, fx, float(fx.life) * 0.125f);
    ground_light(run.fxs.scene, fx.pos, warm ? glm::vec3(0.79f, 0.72f, 0.49f) : glm::vec3(0.35f, 0.6f, 1.0f), 2.0f);
    return fx.life < 1;
}

// The ring shrinks by one each tick and ends when its radius or its life runs out, whichever comes
// first.
bool shock_ring(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::ShockRing>(fx.kind);
    k.radius -= 1;
    const glm::vec3 colour = k.sub == 0 ? glm::vec3(0.6f) : glm::vec3(0.3f, 0.55f, 1.0f);
    // The size is held at 1 or more, as the radius can reach zero on the last tick. A radius of 3
    // is drawn at 200, 100 and then 1.
    run.fxs.scene.mark(GroundMark{"Effect/Shockwave.OZJ", run.fxs.scene.tick, fx.pos, std::max(k.radius * 100, 1.0f),
                                  colour, 0.0f});
    return fx.life < 1 || k.radius <= 0;
}

// Wanders by changing its yaw and climb a little each tick; both are kept in the kind's record, so
// each tick builds on the last.
bool glow_butterfly(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    auto& k = std::get<kinds::GlowButterfly>(fx.kind);
    const float b = (64 + whole(32 * run.roll.draw())) / 100;
    Particle glow = sprite("Effect/flare01.OZJ", fx.pos, 1, 1.0f);
    glow.colour = BUTTERFLY_HUES[std::min<std::size_t>(k.hue, 2)] * b;
    (void)run.fxs.scene.push(glow);
    const float turn = whole(10 * run.roll.draw());
    // About one tick in 32 picks a new climb from -7 to 7. The extra draw happens just then.
    if (whole(32 * run.roll.draw()) == 0) k.climb = whole(15 * run.roll.draw()) - 7;
    const float u5 = run.roll.draw(), u6 = run.roll.draw();
    // The yaw turns by whole degrees in one direction for life, so the path curls instead of
    // zigzagging.
    k.yaw += k.leftward == 0 ? turn : -turn;
    float c = k.climb + (whole(15 * u5) - 7) * 0.2f;
    // Soft limits instead of a clamp: below 50 over the ground the climb is drawn toward 5, above
    // 150 toward -5. A climb of -5 near the ground becomes -3, then -1.4.
    if (fx.pos.z < t.ground + 50) c = c * 0.8f + 1;
    if (fx.pos.z > t.ground + 150) c = c * 0.8f - 1;
    k.climb = c;
    // The base rotation is applied first and the yaw after it, about the world's vertical.
    const glm::quat r = glm::angleAxis(k.yaw * RAD, Z) * k.base;
    fx.pos += r * glm::vec3(0, -k.pace, c);
    fx.pos.z += (whole(15 * u6) - 7) * 0.3f;
    return fx.life < 1;
}

bool water_surge(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    const float a = float(fx.age);
    // The surge speeds up with age: 50 at age 1, 60 at age 2, 70 at age 3.
    fx.pos += fx.dir * (10 * a + 40);
    // The model's height sinks from 120 at age 1 to 100, 80 and then 60, where it stays.
    const float h = std::max(120 - 20 * (a - 1), 60.0f);
    if (auto m = model_of(run, fx)) {
        Transform tr = std::get<0>(*m).read();
        tr.translation = fx.pos + glm::vec3(0, 0, h);
        tr.scale = glm::vec3(0.4f + 0.02f * a);
        std::get<0>(*m).set_if_neq(tr);
    }
    const float k = flicker(t.roll);
    const glm::vec3 sea{0.1f * k, 0.3f * k, 0.6f * k};
    for (int i = 0; i < 4; ++i) {
        const float u1 = run.roll.draw(), u2 = run.roll.draw(), u3 = run.roll.draw();
        // The spray starts 50 above the raised model, so it sinks along with it.
        Particle p = sprite("Effect/waterFall5.OZJ", fx.pos + glm::vec3(0, 0, h + 50), 20, 1.0f);
        p.vel = {5 * u1 - 2.5f, 5 * u2 - 2.5f, 0};
        p.size_step = 0.1f;
        p.angle = 360 * u3;
        p.colour = sea;
        (void)run.fxs.scene.push(p);
    }
    ground_light(run.fxs.scene, fx.pos, sea, 3.0f);
    return fx.life < 1;
}

// Each tick puts 18 new flames around the circle, as fire sheets for sub 1 and plain flames
// otherwise.
bool fire_ring(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const bool sheets = std::get<kinds::FireRing>(fx.kind).sub == 1;
    for (int i = 0; i < 18; ++i) {
        const float u1 = run.roll.draw(), u2 = run.roll.draw(), u3 = run.roll.draw();
        // Steps of 20 degrees, so the 18 flames close the full circle.
        const float a = 20.0f * float(i) * RAD;
        // Radius 250, with each flame shifted by up to 32 on x and y; i = 0 lies near (0, 250)
        // from the centre.
        const glm::vec3 q = fx.pos + glm::vec3(-250 * std::sin(a) + 64 * u1 - 32, 250 * std::cos(a) + 64 * u2 - 32, 0);
        const float v = 19.2f + 19.2f * u3;
        if (sheets) {
            const float size = 1.8f + 0.19f * run.roll.draw(), angle = 360 * run.roll.draw();
            Particle p = sprite("Effect/Fire05.OZJ", q, 20, size);
            fire_sheet(p);
            // The same upward speed v goes into vel here but into rise for the plain flames below.
            p.vel = {0, 0, v};
            p.rise_accel = 0.04f;
            p.size_step = -0.04f;
            p.angle = angle;
            p.spin = 10 + 10 * run.roll.draw();
            p.fade_out = 24;
            (void)run.fxs.scene.push(p);
        } else {
            Particle p = sprite("Effect/Flame01.OZJ", q, 20, (0.64f + 0.63f * run.roll.draw()) * 1.2f);
            p.rise = v;
            (void)run.fxs.scene.push(p);
        }
    }
    return fx.life < 1;
}

}  // namespace effects::internal
