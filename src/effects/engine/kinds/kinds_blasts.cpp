// The fireworks, flames and blasts: a firework's burst and the firecracker pops it throws, the
// fire runner that ends in an explosion, a death's six blasts, a trap's flame jet and its
// cannon ball that flies to its victim.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>

#include "effects/engine/bombs.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/shapes.hpp"

namespace effects::internal {

using namespace engine::ecs;

namespace {

// Turns degrees into the radians that sin and cos expect.
constexpr float RAD = 0.017453292f;

// The first tick's show of a firework burst: flash, spark ring, fountain, shockwave, shine ring.
void burst_show(Scene& scene, Roll& roll, glm::vec3 at) {
    // The flash, like every particle here, starts at the burst's centre, apart from the shockwave,
    // which is shifted sideways.
    Particle flash = sprite("Effect/explotion01mono.OZJ", at, 20, 0.6f);
    blast_sheet(flash);
    (void)scene.push(flash);
    // Each spark takes four draws. The second goes unused but still advances the roll, so removing
    // it would shift all later values.
    for (int i = 0; i < 60; ++i) {
        const float u1 = roll.draw();
        (void)roll.draw();
        const float p = (360 * roll.draw() - 180) * RAD, u4 = roll.draw();
        Particle s = sprite("Effect/Spark03.OZJ", at, std::int32_t(10 + 10 * u1), 1 + u4);
        // With no X part, the sparks spread as an upright ring in the YZ plane, all at speed 12.
        s.vel = glm::vec3(0, -std::sin(p), std::cos(p)) * 12.0f;
        s.colour_decay = 0.98039216f;
        s.size_decay = 0.9708738f;
        (void)scene.push(s);
    }
    for (int i = 0; i < 30; ++i) {
        // One declaration evaluates its declarators left to right, which fixes the draw order.
        const float a = 360 * roll.draw() * RAD, u2 = roll.draw(), u3 = roll.draw(), u4 = roll.draw();
        Particle s = sprite("Effect/Spark03.OZJ", at, std::int32_t(20 + 10 * u3), 1 + u4);
        s.vel = glm::vec3(-std::sin(a), std::cos(a), 0) * (5 * u2);
        s.rise = 10;
        // The rise of 10 is used up after about 13 ticks of -0.75, after which the spark falls and
        // may bounce.
        s.rise_accel = -0.75f;
        s.bounce = true;
        s.colour_decay = 0.98039216f;
        s.size_decay = 0.9900990f;
        (void)scene.push(s);
    }
    // Drawn beforehand because the order of draws inside the call's arguments would not be fixed.
    const float u1 = roll.draw(), u2 = roll.draw(), u3 = roll.draw();
    (void)scene.push(sprite("Effect/Shockwave.OZJ", at + glm::vec3(100 * u1 - 50, 100 * u2 - 50, 0), 1, 1.5f + u3));
    for (int i = 0; i < 60; ++i) {
        float u[9];
        // All nine draws are taken up front: 0 to 2 colour, 3 life, 5 direction, 6 size, 7 angle,
        // 8 spin. Number 4 is drawn but not used.
        for (float& v : u) v = roll.draw();
        const float p = (360 * u[5] - 180) * RAD;
        Particle s = sprite("Effect/Shiny01.OZJ", at, std::int32_t(60 + 10 * u[3]), 0.5f + 0.5f * u[6]);
        // The base of 0.3 keeps each channel from going dark.
        s.colour = {0.3f + 0.7f * u[0], 0.3f + 0.7f * u[1], 0.3f + 0.7f * u[2]};
        s.vel = glm::vec3(0, -std::sin(p), std::cos(p)) * 13.856406f;
        s.angle = 360 * u[7];
        s.spin = 20 * u[8] - 10;
        s.damping = 0.96153846f;
        s.rise_accel = -0.05f;
        s.colour_decay = 0.9900990f;
        (void)scene.push(s);
    }
}

// One flame of a fire runner at `at` of `size`: one draw unused, then the angle draw.
void runner_flame(Scene& scene, Roll& roll, glm::vec3 at, float size) {
    (void)roll.draw();
    Particle p = sprite("Effect/Fire01.OZJ", at, 24, size);
    fire_sheet(p);
    p.rise_accel = 0.04f;
    // Over a life of 24 these steps add up to a shrink of 0.96.
    p.size_step = -0.04f;
    p.angle = 360 * roll.draw();
    p.spin = 5;
    (void)scene.push(p);
}

}  // namespace

bool firework_burst(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // The show and its sound belong to age 1 alone; pops may follow on any tick, this one
    // included.
    if (fx.age == 1) {
        burst_show(run.fxs.scene, run.roll, fx.pos);
        run.sounds.write(audio::SfxAt{"Sound/xmas/Christmas_Fireworks01.wav", fx.pos});
    }
    if (run.roll.draw() < 0.2f) {
        float u[7];
        // The seven draws are spent only when a pop is thrown: 0 to 2 colour, 3 and 4 place, 5
        // size, 6 angle.
        for (float& v : u) v = run.roll.draw();
        kinds::FirecrackerPop pop{{0.3f + 0.7f * u[0], 0.3f + 0.7f * u[1], 0.3f + 0.7f * u[2]}, 0.5f + 0.4f * u[5], 360 * u[6]};
        // Pops scatter over a square reaching 150 to each side, at the burst's own height.
        const glm::vec3 at{fx.pos.x + 300 * u[3] - 150, fx.pos.y + 300 * u[4] - 150, fx.pos.z};
        (void)spawn_fx(run.fxs, pop, 15, at, {0, -1, 0});
    }
    return fx.life < 1;
}

bool firecracker_pop(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::FirecrackerPop>(fx.kind);
    std::size_t frame = 6;
    // The pictures have run out by now, so the last one sinks, dims and grows slightly. The
    // changes are kept in k and build up from tick to tick.
    if (fx.life < 8) {
        fx.pos.z -= 1;
        k.color /= 1.05f;
        k.size *= 1.02f;
    } else {
        // The 15 must match the life given by firework_burst. Life 15 and 14 show frame 0, 13
        // shows frame 1 and 8 shows frame 6. The clamp keeps the index inside the seven pictures
        // if life starts higher.
        frame = std::size_t(std::clamp(std::trunc(float(15 - fx.life) * 0.875f), 0.0f, 6.0f));
    }
    // Lives a single tick and is pushed anew on each call, which is what animates the pop.
    Particle p = sprite(FIRECRACKERS[frame], fx.pos, 1, k.size);
    p.angle = k.angle;
    p.colour = k.color;
    (void)run.fxs.scene.push(p);
    return fx.life < 1;
}

bool fire_runner(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    fx.pos += fx.dir * 30.0f;
    // Both flames of a tick share the one size draw.
    const float size = (2 + 2 * run.roll.draw()) * float(15 - fx.life) / 20;
    // The heading turned a quarter circle in the ground plane, which sets the two flames on either
    // side of the path.
    const glm::vec3 side{-20 * fx.dir.y, 20 * fx.dir.x, 0};
    runner_flame(scene, run.roll, fx.pos + side, size);
    runner_flame(scene, run.roll, fx.pos - side, size);
    const float k = flicker(t.roll);
    ground_light(scene, fx.pos, {0.5f * k, 0.5f * k, 0.8f * k}, 2.0f);
    // Tests for exactly 1, so the final call with life below 1 does not set off another bomb.
    if (fx.life == 1) bomb(scene, run.roll, fx.pos - glm::vec3(0, 0, 80));
    return fx.life < 1;
}

bool death_blasts(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    // Passes at ages 15, 17, 19, 21, 23 and 25, which makes the six blasts.
    if (fx.age % 2 == 1 && fx.age >= 15 && fx.age <= 25) {
        // Read afresh for each blast, so the blasts follow a moving target; without one they stay
        // at the effect's position.
        const glm::vec3 b = t.has_target ? t.tpos : fx.pos;
        const float u1 = run.roll.draw(), u2 = run.roll.draw(), u3 = run.roll.draw();
        // The offset reaches 80 to each side, and from 110 below to 50 above the base.
        bomb(run.fxs.scene, run.roll, {b.x + 160 * u1 - 80, b.y + 160 * u2 - 80, b.z + 160 * u3 - 110});
    }
    return fx.life < 1;
}

bool flame_jet(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Particle p = sprite("Effect/Fire02.OZJ", fx.pos, 3, 1.0f);
    p.vel = fx.dir * (9.6f + 2.1f * run.roll.draw());
    p.damping = 1.05f;
    p.colour = glm::vec3(0.6f);
    p.fade_out = 3;
    (void)run.fxs.scene.push(p);
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {k, 0.6f * k, 0.3f * k}, 2.0f);
    return fx.life < 1;
}

bool cannon_ball(FxRun& run, Entity, Fx& fx, Fall*, const Trail* trail, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    // Gains 5 per call up to 40, so a ball starting at rest needs eight calls to reach full speed.
    fx.speed = std::min(fx.speed + 5, 40.0f);
    // Without a target the ball aims at itself. The distance is then 0, so it stays put, explodes
    // below and ends.
    const glm::vec3 aim = t.has_target ? t.tpos + glm::vec3(0, 0, 100) : fx.pos;
    const glm::vec3 d = aim - fx.pos;
    const float n = glm::length(d);
    // The step is capped at the remaining distance, so the ball cannot overshoot. The length test
    // avoids dividing by zero.
    const glm::vec3 w = (n > 1e-4f ? d / n : fx.dir) * std::min(fx.speed, n);
    // A step of almost no length keeps the old heading.
    if (const float l = glm::length(w); l > 1e-6f) fx.dir = w / l;
    fx.pos += w;
    // Measured again after the move: from 90 away at speed 40 the ball ends 50 away, within the 60
    // that sets off the bomb.
    const float m = glm::length(aim - fx.pos);
    bool ended = fx.life < 1 || m >= 550 || !t.has_target;
    if (m <= 60) {
        bomb(scene, run.roll, fx.pos - glm::vec3(0, 0, 60));
        ended = true;
    }
    // Must follow the move, so that the trail is driven to the ball's new position.
    if (trail) scene.drive(trail->joint, fx.pos);
    const float k = flicker(t.roll);
    ground_light(scene, fx.pos, {k, 0.4f * k, 0.3f * k}, 1.0f);
    canon_ball(scene, run.roll, fx.pos);
    Particle smoke = sprite("Effect/smoke01.OZJ", fx.pos, 16, 0.48f + 0.31f * run.roll.draw());
    smoke.rise = 1;
    smoke.size_step = 0.05f;
    smoke.colour = {1.0f, 0.6f, 0.4f};
    smoke.fade_out = 8;
    (void)scene.push(smoke);
    // Light, fire and smoke are still emitted on the tick that ends the flight.
    return ended;
}

}  // namespace effects::internal
