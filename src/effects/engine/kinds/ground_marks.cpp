// The kinds that draw flat pictures on the ground and short sprites where they stand: the summon
// circle with its homing ribbons, the shockwave ring, the scorch mark, the spark pillar, the
// magic circle's turning walls, and the four parts of the click-to-move marker. None moves.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/kinds/ground.hpp"
#include "effects/engine/fx.hpp"

namespace effects::internal {

using namespace engine::ecs;

namespace {

constexpr float RAD = 0.017453292f;
constexpr glm::vec3 MARKER_COLOUR{1.0f, 0.7f, 0.3f};

// The pin and the rings fade over their last ten ticks, the level with the alpha.
void fade_late(const Fx& fx, float& alpha, float& level) {
    // Alpha and level carry over between ticks, so this must run once a tick. From 1 and 1 they go
    // to 0.95 and 0.95, then 0.90 and 0.855: the level falls ever faster.
    if (fx.life >= 11) return;
    alpha -= 0.05f;
    level *= alpha;
}

}  // namespace

bool summon_circle(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const glm::vec3 colour = std::get<kinds::SummonCircle>(fx.kind).colour;
    for (int i = 0; i < 3; ++i) {
        // Both draws come before the target test, so the roll advances equally with or without a
        // target.
        const float elev = 89 * run.roll.draw() * RAD, yaw = 360 * run.roll.draw() * RAD;
        // A target that died still gets its ribbons: the joint copes with a gone entity.
        if (!fx.target) continue;
        // Ribbons start on the upper half of a sphere of radius 200 centred 120 above the circle,
        // and head for that centre. An elevation of 30 degrees gives r = 173 and a height of 220.
        const float r = 200 * std::cos(elev);
        const glm::vec3 head = fx.pos + glm::vec3(r * std::sin(yaw), -r * std::cos(yaw), 120 + 200 * std::sin(elev));
        const glm::vec3 dir = normalize_or(fx.pos + glm::vec3(0, 0, 120) - head, {0, 0, -1});
        J j = make_joint(jk::Seek{4.0f, colour, *fx.target}, "Effect/JointEnergy01.OZJ", head, dir, 12, 5.0f, 2);
        j.colour = glm::vec3(0.0f);
        (void)run.fxs.scene.add_joint(j);
    }
    const float m = std::min(float(fx.life) / 5, 1.0f);
    // Grows by 15 a tick as life falls: 15 at life 19, 300 at life 0. Meanwhile m dims it below
    // life 5, to 0.8 at life 4.
    decal(run.fxs.scene, "Effect/Magic_Ground2.OZJ", fx.pos, float(20 - fx.life) * 15, colour * m, 0);
    return fx.life < 1;
}

bool shockwave_ring(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::ShockwaveRing>(fx.kind);
    decal(run.fxs.scene, "Effect/Shockwave.OZJ", fx.pos, k.size * 100, k.colour * std::min(float(fx.life) / 10, 1.0f), 0);
    // Grown after drawing, so the first tick shows the size it was made with; each step adds 100
    // units to the decal.
    k.size += 1;
    return fx.life < 1;
}

bool scorch_mark(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const float m = std::min(float(fx.life) / 10, 1.0f);
    decal(run.fxs.scene, "Effect/cratered.OZT", fx.pos, 300, glm::vec3(m), 0);
    return fx.life < 1;
}

bool spark_pillar(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // Full white at life 9, down to 0.1 at life 0.
    const float shade = float(fx.life + 1) * 0.1f;
    for (int i = 1; i <= 18; ++i) {
        const float a = uniform(run.roll, -180, 180) * RAD, b = uniform(run.roll, -180, 180) * RAD;
        // A unit vector whatever the two angles are, so every spark leaves at the same speed of
        // 50.
        const glm::vec3 d{-std::sin(a), std::cos(a) * std::cos(b), std::cos(a) * std::sin(b)};
        Particle p = sprite("Effect/Spark03.OZJ", fx.pos + glm::vec3(0, 0, 24.0f * float(i)), 2, i == 1 ? 12.0f : 6.0f);
        p.vel = d * 50.0f;
        p.size_step = -2.0f;
        p.colour = glm::vec3(shade);
        (void)run.fxs.scene.push(p);
    }
    return fx.life < 1;
}

bool magic_circle(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    Scene& scene = run.fxs.scene;
    // Widened to 64 bits so that the product cannot wrap, and reduced before the cast so that the
    // float stays exact. A turn takes 90 ticks, and circles alive together turn in step.
    const float a = float((std::uint64_t(scene.tick) * 4) % 360);
    for (float angle : {a, -a})
        scene.cylinder(Cylinder{"Effect/Magic_Circle1.OZJ", scene.tick, fx.pos, 90, 130, 200, angle});
    const float m = std::min(float(fx.life) / 5, 1.0f);
    decal(scene, "Effect/Magic_Ground2.OZJ", fx.pos, float(20 - fx.life) * 15, m * glm::vec3(1.0f, 0.4f, 0.2f), 0);
    return fx.life < 1;
}

bool move_marker(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    Particle p = sprite("Effect/Spark03.OZJ", fx.pos + glm::vec3(0, 0, 110), 16, 0);
    // A draw below 1/3 gives -2, below 2/3 gives 0, and above that 2, for each axis on its own; a
    // spark with three zeros hangs still.
    for (int axis = 0; axis < 3; ++axis) p.vel[axis] = 2 * std::floor(3 * run.roll.draw() - 1);
    p.size = uniform(run.roll, 0.4f, 0.8f);
    p.size_step = -0.02f;
    p.colour = MARKER_COLOUR;
    p.fade_out = 10;
    (void)run.fxs.scene.push(p);
    // Pins live 20 ticks and come every 15, so they overlap. Life 0 also passes the test, so the
    // last pin outlives its marker.
    if (fx.life % 15 == 0) {
        const Entity pin = spawn_fx(run.fxs, kinds::MarkerPin{1.2f, 1.0f, 1.0f}, 20, fx.pos, fx.dir);
        run.fxs.commands.entity(pin).insert(MarkerPart{});
    }
    // Full light down to life 11, then 0.05 less a tick, ending at 0.45.
    light(run, fx, 1.0f - 0.05f * float(std::max(11 - fx.life, 0)));
    return fx.life < 1;
}

bool marker_pin(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::MarkerPin>(fx.kind);
    fade_late(fx, k.alpha, k.level);
    // Drawn at the already reduced scale: a pin made at 1.2 first appears 116 wide. It would need
    // 25 ticks to shrink to 0.2, so a pin from move_marker ends by its life of 20 first.
    decal(run.fxs.scene, "Effect/cursorpin01.OZJ", fx.pos, (k.scale - 0.04f) * 100, k.level * MARKER_COLOUR, 0);
    k.scale -= 0.04f;
    return fx.life < 1 || k.scale <= 0.2f;
}

bool bobbing_pin(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // Between the two limits the scale alone cannot tell the direction, so rising remembers it.
    // Going down, 0.9 steps to 0.75, which turns the pin upward again until 1.8.
    auto& k = std::get<kinds::BobbingPin>(fx.kind);
    float step = -0.15f;
    // Steps of 0.15 back from 0.75 land a hair below 1.8; the pin must not overshoot.
    if (k.scale >= 1.8f - 1e-3f) {
        k.rising = false;
    } else if (k.rising || k.scale <= 0.8f) {
        step = 0.15f;
        k.rising = true;
    } else {
        k.rising = false;
    }
    k.scale += step;
    decal(run.fxs.scene, "Effect/cursorpin02.OZJ", fx.pos, k.scale * 100, MARKER_COLOUR, 0);
    return fx.life < 1;
}

bool impact_rings(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::ImpactRings>(fx.kind);
    fade_late(fx, k.alpha, k.level);
    // The level already contains alpha, so the rings dim faster than the pin: the first fading
    // tick from 1 gives 0.95 * 0.95 = 0.9025.
    const float shade = k.level * k.alpha;
    const float turn = 2.0f * float(fx.age);
    decal(run.fxs.scene, "Effect/empact01.OZJ", fx.pos, 80, shade * MARKER_COLOUR, -turn);
    decal(run.fxs.scene, "Effect/empact01.OZJ", fx.pos, 96, shade * MARKER_COLOUR, turn);
    return fx.life < 1;
}

}  // namespace effects::internal
