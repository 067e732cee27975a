// The kinds drawn with lightning and ribbons besides sprites: the lightning cage on a body's
// bone, the spear volley with its rays, ribbons and spears, the spark sphere, the piercing bolt
// that marks the bodies it passes, the blue rain and the sky bolt.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

// RAD turns degrees into radians; the angle expressions below that use it are written in degrees
// first.
constexpr float PI = 3.1415927f, TAU = 2 * PI, RAD = 0.017453292f;
constexpr std::string_view THUNDER = "Effect/JointThunder01.OZJ", SHINE = "Effect/Shiny02.OZJ";
constexpr std::uint64_t CAGE_BONE = 33;
constexpr glm::vec3 CAGE_OFFSET{0, 0, 10};

// A thin blue bolt from `head` back toward `to` (both in the joint's anchor space).
J blue_bolt(glm::vec3 to, glm::vec3 head, glm::vec3 dir, float jitter) {
    // The last three arguments are life, width and point count, the order in which winding passes
    // its own.
    J j = make_joint(jk::Bolt{to, jitter, 50.0f, std::nullopt}, THUNDER, head, dir, 10, 10.0f, 10);
    j.colour = {0.5f, 0.5f, 1.0f};
    j.speed = 10.0f;
    j.scroll = true;
    return j;
}

// A white ribbon winding around the effect's heading from `at`.
J winding(glm::vec3 at, glm::vec3 dir, float radius, float phase, float advance, std::uint32_t steps,
          std::int32_t life, float width, std::uint64_t points) {
    // The phase sets where on the circle the ribbon starts, so two ribbons with phases half a turn
    // apart wind opposite each other.
    const jk::Helix h{.hold = false, .origin = at, .axis = dir, .radius = radius, .growth = 0.88f, .angle = phase,
                      .advance = advance, .steps = steps, .spin = 0.1f};
    return make_joint(h, "Effect/Flare.OZJ", at, dir, life, width, points);
}

// Slides the texture of a still model to u = `offset`; a playing model keeps its own.
void scroll_model(FxRun& run, const Fx& fx, float offset) {
    // Does nothing when the effect has no model, or when slot 2 of the tuple, the still model's
    // look, is empty.
    auto m = model_of(run, fx);
    if (!m) return;
    const auto& still = std::get<2>(*m);
    if (!still) return;
    glm::mat3 t(1.0f);
    // glm matrices are column-major, so the third column is the translation: (u, v, 1) becomes (u
    // + offset, v, 1).
    t[2] = glm::vec3(offset, 0.0f, 1.0f);
    // Both lists are walked so that blended and plain parts slide together. A handle that yields
    // no material is skipped, and the comparison avoids writing a transform that is already in
    // place.
    for (const auto* list : {&still->blend_materials, &still->plain_materials})
        for (const assets::MaterialHandle& h : *list)
            if (engine::render::StandardMaterial* mat = run.fxs.loader.materials.try_get_mut(h))
                if (mat->uv_transform != t) mat->uv_transform = t;
}

}  // namespace

// Without a target it draws nothing but still runs out its life; true tells the caller that the
// effect is finished.
bool lightning_cage(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    // The two tests are separate: the tick's flag says the target was found, and fx.target must
    // hold a value because the next line dereferences it.
    if (!t.has_target || !fx.target) return fx.life < 1;
    const Anchor bone = Anchor::bone(*fx.target, CAGE_BONE, CAGE_OFFSET);
    Scene& scene = run.fxs.scene;
    for (int i = 0; i < 3; ++i) {
        // Bolts come on even life values, the shine sprites below on each tick.
        if (fx.life % 2 == 0) {
            const float a = TAU * run.roll.draw(), b = TAU * run.roll.draw();
            // A point 120 from the centre, with a as elevation and b as heading; a = b = 0 gives
            // (0, -120, 0).
            const glm::vec3 s = 120.0f * glm::vec3(std::sin(b) * std::cos(a), -std::cos(b) * std::cos(a), std::sin(a));
            J j = blue_bolt({0, 0, 0}, s, normalize_or(-s, {0, 0, -1}), 51.2f);
            // The bolt's points are offsets from the bone, so the anchor has to be set before the
            // joint is handed to the scene.
            j.anchor = bone;
            (void)scene.add_joint(j);
        }
        const float u3 = run.roll.draw(), u4 = run.roll.draw();
        Particle p = sprite(SHINE, {0, 0, 0}, 1, 1.6f + 1.4f * u3);
        p.anchor = bone;
        p.angle = 360 * u4;
        (void)scene.push(p);
    }
    return fx.life < 1;
}

// Staged by age: three rays a tick from age 1 to 5, the two ribbons at 5, and three spears each at
// 10 and 11. A life too short to reach an age loses that stage.
bool spear_volley(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    const glm::vec3 b = t.has_target ? t.tpos : fx.pos, d = fx.dir;
    // The point where the rays converge and the ribbons start: 50 ahead of the target along the
    // heading and 110 up.
    const glm::vec3 m = b + 50.0f * d + glm::vec3(0, 0, 110);
    if (fx.age >= 1 && fx.age <= 5)
        for (int i = 0; i < 3; ++i) {
            // Elevation stays between 0 and 89 degrees, so r never points below the horizontal and
            // the rays come in from the upper half.
            const float e = 89 * run.roll.draw() * RAD, h = TAU * run.roll.draw();
            const glm::vec3 r = 100.0f * glm::vec3(std::sin(h) * std::cos(e), -std::cos(h) * std::cos(e), std::sin(e));
            J j = make_joint(jk::Steer{m, 30.0f, 0}, "Effect/JointEnergy01.OZJ", m + r, normalize_or(-r, {0, 0, -1}), 12,
                             5.0f, 4);
            j.colour = {1.0f, 1.0f, 0.5f};
            j.accel = 2.0f;
            (void)scene.add_joint(j);
        }
    if (fx.age == 5)
        for (float phase : {0.0f, PI}) (void)scene.add_joint(winding(m, d, 97.5f, phase, 2.0f, 12, 10, 50.0f, 200));
    if (fx.age == 10 || fx.age == 11)
        for (int i = 0; i < 3; ++i) {
            const float u1 = run.roll.draw(), u2 = run.roll.draw(), u3 = run.roll.draw();
            // Each axis is scattered by up to 30 either way, so the spears start 80 to 140 above
            // b.
            const glm::vec3 q = b + 145.0f * d + glm::vec3(60 * u1 - 30, 60 * u2 - 30, 60 * u3 - 30 + 110);
            Transform at = Transform::from_translation(q);
            at.rotation = arc(d);
            at.scale = glm::vec3(1.5f);
            // Each spear becomes an effect of its own with a life of 20, moved and dimmed by
            // volley_spear, so it does not depend on the volley's remaining life.
            const auto model = run.fxs.still_with("Skill/RidingSpear01.bmd", at);
            (void)spawn_fx(run.fxs, kinds::VolleySpear{}, 20, q, d, std::nullopt, model);
        }
    return fx.life < 1;
}

bool volley_spear(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    fx.pos += fx.dir * 5.0f;
    place(run, fx, fx.pos);
    // Brightness follows the remaining life: 20 gives 0.3 and 10 gives 0.15, reaching zero as the
    // spear ends.
    light(run, fx, float(fx.life) * 0.015f);
    return fx.life < 1;
}

// Sparks or bolts start on a circle of radius 120 and run inward to the centre, where the shine
// sprites sit.
bool spark_sphere(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    // std::get throws if the record holds another kind, so this must be called for a SparkSphere
    // alone.
    const std::uint8_t sub = std::get<kinds::SparkSphere>(fx.kind).sub;
    // Just sub 1 with a target follows that target, 120 above its position; otherwise the centre
    // is the effect's own place.
    const glm::vec3 s = sub == 1 && t.has_target ? t.tpos + glm::vec3(0, 0, 120) : fx.pos;
    // Sparks dim as life runs out: life 10 gives 2, life 5 gives 1, life 1 gives 0.2.
    const float g = float(fx.life) / 5;
    Scene& scene = run.fxs.scene;
    for (int i = 0; i < 3; ++i) {
        const float u1 = run.roll.draw(), u2 = run.roll.draw();
        Particle shine = sprite(SHINE, s, 1, 2.4f + 2.1f * u1);
        shine.angle = 360 * u2;
        (void)scene.push(shine);
        (void)run.roll.draw();
        const float p = (360 * run.roll.draw() - 180) * RAD;
        // x is zero, so the starting points lie on a ring in the YZ plane. v has unit length,
        // which makes 120 the true radius.
        const glm::vec3 v{0, -std::sin(p), std::cos(p)};
        // Sub 0 throws sparks on each tick; the other subs alternate, sparks on odd life and thin
        // bolts on even.
        if (sub == 0 || fx.life % 2 != 0) {
            Particle spark = sprite("Effect/Spark03.OZJ", s + 120.0f * v, 15, 0.1f + 0.49f * run.roll.draw());
            spark.vel = -12.0f * v;
            spark.colour = glm::vec3(g);
            (void)scene.push(spark);
        } else {
            (void)scene.add_joint(blue_bolt(s, s + 120.0f * v, -v, 40.0f));
        }
    }
    return fx.life < 1;
}

// Sweeps the 70 units covered this tick and winds a ribbon around the path beside each body it
// passes, then moves and spins the model.
bool piercing_bolt(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // The old position is kept because the sweep below measures from it after fx.pos has moved on.
    const glm::vec3 p0 = fx.pos, d = fx.dir;
    fx.pos += d * 70.0f;
    // fx.vel is read as a position here, not a speed: bodies within 100 of that point are left
    // unmarked.
    const glm::vec2 from{fx.vel.x, fx.vel.y};
    for (const Transform& body : run.bodies) {
        // The body is lifted to the bolt's height, so differences in height do not count against a
        // hit.
        const glm::vec3 b{body.translation.x, body.translation.y, p0.z};
        const float along = glm::dot(b - p0, d);
        // The range is half open so that consecutive steps join without overlap: a body exactly 70
        // ahead is skipped now and found at 0 on the next tick. This needs d to have unit length.
        if (!(along >= 0 && along < 70)) continue;
        const glm::vec3 q = p0 + along * d;
        if (!(glm::distance(q, b) < 100) || !(glm::distance(glm::vec2(b), from) > 100)) continue;
        (void)run.fxs.scene.add_joint(winding(q, d, 40.0f, TAU * run.roll.draw(), 0.4f, 5, 20, 30.0f, 150));
        log::info("effects: penetration passes through at ({}, {})", std::floor(q.x / 100), std::floor(q.y / 100));
    }
    if (auto m = model_of(run, fx)) {
        Transform tr = std::get<0>(*m).read();
        tr.translation = fx.pos;
        // A quarter turn per tick about the model's own Y axis, applied before arc(d) turns it to
        // the heading; age 4 is back at the start.
        tr.rotation = arc(d) * glm::angleAxis(glm::radians(90.0f * float(fx.age)), glm::vec3(0, 1, 0));
        std::get<0>(*m).set_if_neq(tr);
    }
    return fx.life < 1;
}

bool blue_rain(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const bool plain = std::get<kinds::BlueRain>(fx.kind).sub == 0;
    // New drops stop once life falls to the gate, while light, texture scroll and ground glow
    // continue to the end.
    const std::int32_t gate = plain ? 30 : 5, life = fx.life;
    const float radius = plain ? 200.0f : 100.0f, chance = plain ? 0.5f : 0.2f;
    // Counts up from the start and down to the end: plain life 249 gives 1 and 246 gives 4, while
    // the other sub peaks at 10 halfway. Lives above 250, or 20 for the other sub, would make it
    // negative.
    const std::int32_t v = plain ? (life >= 246 ? 250 - life : life) : (life < 10 ? life : 20 - life);
    // Capped at 0.5, so the plain rain fades in and out over about five ticks and holds steady
    // between.
    const float level = std::min(0.1f * float(v), 0.5f);
    light(run, fx, level);
    scroll_model(run, fx, -0.01f * float(life));
    Scene& scene = run.fxs.scene;
    if (life > gate) {
        // The result is kept because outside the plain rain the same draw also decides the streak
        // below.
        const bool flare = run.roll.draw() < chance;
        if (flare) {
            // The distance is drawn evenly, not by area, so drops gather toward the centre.
            const float a = TAU * run.roll.draw(), r = radius * run.roll.draw(), u4 = run.roll.draw(), u5 = run.roll.draw();
            Particle p = sprite("Effect/flareBlue.OZJ", {fx.pos.x + std::cos(a) * r, fx.pos.y + std::sin(a) * r, fx.pos.z},
                                std::int32_t(30 + 9 * u4), 0.2f);
            p.rise = 2 * u5;
            (void)scene.push(p);
        }
        // Plain rain rolls separately for a streak and stops at life 41; otherwise each flare
        // brings one streak from 600 above.
        if (plain ? life >= 41 && run.roll.draw() < 0.5f : flare) {
            const float a = TAU * run.roll.draw(), r = radius * run.roll.draw(), u = run.roll.draw();
            const glm::vec3 head{fx.pos.x + std::cos(a) * r, fx.pos.y + std::sin(a) * r, fx.pos.z + 600};
            J j = make_joint(jk::Straight{}, "Effect/flareBlue.OZJ", head, {0, 0, -1}, 20, 20.0f, 10);
            j.colour = {0.5f, 0.5f, 1.0f};
            j.speed = 35 + 19 * u;
            j.accel = 2.0f;
            (void)scene.add_joint(j);
        }
    }
    ground_light(scene, fx.pos, glm::vec3(level), 4.0f);
    return fx.life < 1;
}

// Strikes twice, at life 4 and 2, each time rolling a new place, slant and width.
bool sky_bolt(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    if (fx.life == 4 || fx.life == 2) {
        const float u1 = run.roll.draw(), u2 = run.roll.draw();
        const glm::vec3 o{fx.pos.x + 64 * u1 - 32, fx.pos.y + 64 * u2 - 32, fx.pos.z};
        const float hx = 10 * run.roll.draw() - 5, hy = 10 * run.roll.draw() - 5, width = 50 + 10 * run.roll.draw();
        const jk::Strike strike{o, {0, 0, -16.0f}, {10.0f, 10.0f, 0}, {10.0f, 10.0f, 0}};
        // The joint has a life of 20 of its own, so the bolt outlasts the effect that spawned it.
        J j = make_joint(strike, THUNDER, {o.x + hx, o.y + hy, o.z + 800}, {0, 0, -1}, 20, width, 50);
        j.colour = {1.0f, 0.5f, 0.2f};
        j.fade = Fade{4, 1.2f};
        j.scroll = true;
        (void)run.fxs.scene.add_joint(j);
    }
    return fx.life < 1;
}

}  // namespace effects::internal
