// The kinds that fly or fall: energy bolts and fire balls that burst at their target, debris and
// ice shards that bounce, meteors and falling rocks that crash, and tanker shots that land and
// burn; with the model operations and the explosion every kind shares (kinds.hpp).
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
constexpr std::string_view STONES[] = {"Skill/Stone01.bmd", "Skill/Stone02.bmd"};
constexpr std::string_view MAYA_STONES[] = {"Skill/mayastone04.bmd", "Skill/mayastone05.bmd"};

// The rising fire of a fire ball, meteor or tanker shot: four draws, then the push.
void fire_trail(Scene& scene, Roll& roll, glm::vec3 at, glm::vec3 vel, glm::vec3 colour) {
    Particle p = rising_flame(roll, at, colour);
    p.vel = vel;
    (void)scene.push(p);
}

// Two stones thrown from `at`.
void stone_pair(FxRun& run, glm::vec3 at) {
    // Each stone draws its own picture, so a pair may be two of the same.
    for (int i = 0; i < 2; ++i) {
        const std::string_view path = STONES[run.roll.draw() < 0.5f ? 0 : 1];
        debris_as(run.fxs, run.roll, path, at, 0, std::nullopt, 1.0f);
    }
}

}  // namespace

void explosion(Scene& scene, glm::vec3 at, float size) {
    scene.boom(at);
    Particle p = sprite("Effect/Explotion01.OZJ", at, 20, size);
    blast_sheet(p);
    (void)scene.push(p);
}

// The position is copied out before fx is moved into the spawn call, since the order in which call
// arguments are evaluated is not fixed. The record becomes a child of the map root.
Entity spawn_record(Fxs& fxs, Fx fx) {
    const glm::vec3 at = fx.pos;
    return fxs.commands.spawn(std::move(fx), Transform::from_translation(at), engine::render::Visibility::Inherited,
                              ChildOf{fxs.map.root})
        .id();
}

// Empty both for an effect without a model and for a model entity the query does not find, so
// callers test the result before use. The tuple holds the transform, the animated part and the
// still part, in that order.
ModelRef model_of(FxRun& run, const Fx& fx) {
    if (!fx.model) return std::nullopt;
    return run.models.try_get(*fx.model);
}

void place(FxRun& run, const Fx& fx, glm::vec3 at) {
    if (auto m = model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        t.translation = at;
        std::get<0>(*m).set_if_neq(t);
    }
}

// Sets an absolute scale, so a kind that works its size out from its age gets the same result
// however often it runs. Rotation and translation are kept by editing a copy of the transform.
void size(FxRun& run, const Fx& fx, float s) {
    if (auto m = model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        t.scale = glm::vec3(s);
        std::get<0>(*m).set_if_neq(t);
    }
}

// Adds to the present scale, unlike size: the result depends on the scale the creator gave and on
// how many times this has run.
void grow(FxRun& run, const Fx& fx, float d) {
    if (auto m = model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        t.scale += glm::vec3(d);
        std::get<0>(*m).set_if_neq(t);
    }
}

void light(FxRun& run, const Fx& fx, float level) {
    if (fx.model) set_model_light(run, *fx.model, level);
}

void set_model_light(FxRun& run, Entity model, float level) {
    auto m = run.models.try_get(model);
    if (!m) return;
    // Fading formulas may dip below zero: a lasting glow of sub 1 with 31 ticks left asks for
    // -0.1, which becomes 0 here.
    const float v = std::max(level, 0.0f);
    auto& [transform, animated, still] = *m;
    (void)transform;
    // An animated model takes its level as a component inserted through the commands, a still one
    // by recolouring its materials.
    if (animated) run.fxs.commands.entity(model).insert(assets::Brightness{v});
    if (still) set_light(run.fxs.loader.materials, *still, v);
}

bool energy_bolt(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    // Full brightness until five ticks are left, then a fade: 3 ticks left give 0.6.
    const float b = std::min(float(fx.life) * 0.2f, 1.0f);
    // Glow and core are short-lived and pushed anew each tick, which is how they follow the bolt
    // without being moved themselves.
    Particle glow = sprite("Effect/Thunder01.OZJ", fx.pos, 2, uniform(run.roll, 0.6f, 1.3f));
    glow.angle = 360 * run.roll.draw();
    glow.spin = 20;
    glow.colour = glm::vec3(b);
    (void)scene.push(glow);
    Particle core = sprite("Effect/Spark03.OZJ", fx.pos, 2, 3.5f);
    core.colour = glm::vec3(b);
    (void)scene.push(core);
    ground_light(scene, fx.pos, {0.2f * b, 0.4f * b, b}, 2.0f);
    bool ended = fx.life < 1;
    if (t.near) {
        const glm::vec3 d = jitter(run.roll, {0, 1, 0}, 180);
        Particle burst = sprite("Effect/Spark03.OZJ", fx.pos, 2, 4.0f);
        burst.vel = d * 50.0f;
        (void)scene.push(burst);
        // Arrival ends the bolt whatever life it has left; a bolt that runs out of life on the way
        // ends without the extra burst.
        ended = true;
    }
    fx.pos += fx.dir * 60.0f;
    return ended;
}

bool fire_ball(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    // One flicker value feeds both the ground light and the trail, so they brighten and dim
    // together.
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {k, 0.1f * k, 0}, 2.0f);
    // The flames drift the way the ball flies but at 3.2 to 4.7 a tick against its 50, so they
    // string out behind it.
    const float speed = uniform(run.roll, 3.2f, 4.7f);
    fire_trail(run.fxs.scene, run.roll, fx.pos, fx.dir * speed, {k, 0.1f * k, 0});
    bool ended = fx.life < 1;
    if (t.near) {
        stone_pair(run, fx.pos);
        ended = true;
    }
    fx.pos += fx.dir * 50.0f;
    return ended;
}

// Moves one thrown piece. Toss 1 only rises, ever faster, and ignores the ground; toss 2 drifts
// sideways too and is pushed upwards; the rest fall and bounce. A record of another kind is
// handled as toss 0 and also leaves smoke.
bool debris(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const auto* piece = std::get_if<kinds::Debris>(&fx.kind);
    const std::uint8_t toss = piece ? piece->toss : 0;
    if (piece && toss == 1) {
        fx.pos.z += fx.speed;
        fx.speed += 0.5f;
        return fx.life < 1;
    }
    fx.pos += fx.vel;
    // Losing a tenth each tick bounds the throw: a piece starting at 30 a tick covers at most
    // about 300 units.
    fx.vel *= 0.9f;
    fx.pos.z += fx.speed;
    fx.speed += piece && toss == 2 ? 0.5f : -3.0f;
    const float h = ground_at(run.fxs.map, fx.pos);
    // A bounce puts the piece back on the ground, halves and reverses its speed and costs four
    // extra ticks of life. Falling at 24 it leaves at 12, so pieces that keep bouncing vanish
    // sooner.
    if (fx.pos.z < h) {
        fx.pos.z = h;
        fx.speed *= -0.5f;
        fx.life -= 4;
    }
    if (!piece && run.roll.draw() < 0.1f) {
        Particle smoke = sprite("Effect/smoke01.OZJ", fx.pos, 16, uniform(run.roll, 0.48f, 0.79f));
        smoke.size_step = 0.05f;
        smoke.fade_out = 8.0f;
        (void)run.fxs.scene.push(smoke);
    }
    return fx.life < 1;
}

bool meteor(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    light(run, fx, uniform(run.roll, 0.4f, 0.7f));
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {k, 0.1f * k, 0}, 2.0f);
    fire_trail(run.fxs.scene, run.roll, fx.pos, glm::vec3(0), {k, 0.1f * k, 0});
    bool ended = fx.life < 1;
    // Tested before this tick's step, so the meteor may already be under the ground; the crash is
    // placed at ground height instead of at its own.
    if (t.ground > fx.pos.z) {
        const float g = t.ground;
        const glm::vec3 at{fx.pos.x, fx.pos.y, g};
        for (int i = 0; i < 6; ++i) {
            const std::string_view path = STONES[run.roll.draw() < 0.5f ? 0 : 1];
            Transform m = Transform::from_translation(at);
            m.scale = glm::vec3(uniform(run.roll, 0.8f, 1.1f));
            m.rotation = yaw(360 * run.roll.draw());
            const auto model = run.fxs.still_with(path, m);
            const glm::vec3 side = turned({0, 1, 0}, 360 * run.roll.draw());
            // Life and speed start at zero here and are filled in below, one draw per statement,
            // which fixes the order of the rolls.
            Fx piece{kinds::Debris{0}, std::nullopt, model, 0, 0, at, {0, -1, 0}};
            piece.vel = side * uniform(run.roll, 6.4f, 31.9f);
            piece.life = std::int32_t(uniform(run.roll, 32, 47));
            piece.speed = uniform(run.roll, 8, 23);
            (void)spawn_record(run.fxs, std::move(piece));
        }
        explosion(run.fxs.scene, at + glm::vec3(0, 0, 80), 1.0f);
        ended = true;
    }
    // A step of 50 units, slanted 20 degrees from the vertical towards -x.
    fx.pos.x -= 17.1f;
    fx.pos.z -= 47.0f;
    return ended;
}

bool falling_rock(FxRun& run, Entity, Fx& fx, Fall* fall, const Trail* trail, const FxTick& t) {
    // Without a fall of its own the rock drops straight down by 60 a tick. The trail is driven
    // after the step, so its head sits on the rock.
    fx.pos += fall ? fall->v : glm::vec3(0, 0, -60);
    if (trail) run.fxs.scene.drive(trail->joint, fx.pos);
    const float g = t.ground;
    const bool hit = fx.pos.z < g;
    const auto* rock = std::get_if<kinds::FallingRock>(&fx.kind);
    // A quiet rock ends on the ground with no crash, and one whose life runs out in the air does
    // the same. A record of another kind counts as not quiet.
    if (!hit || (rock && rock->quiet != 0)) return fx.life < 1 || hit;
    const glm::vec3 at{fx.pos.x, fx.pos.y, g};
    Transform m = Transform::from_translation(at);
    m.scale = glm::vec3(0.3f);
    StillLook look;
    look.blend_mesh = 254;
    look.light_add = glm::vec3(0.0f, 0.6f, 1.0f);
    // Matches the first level the swelling model works out: 12 ticks of life over a dimmer of 20
    // is 0.6, so the light starts without a jump.
    look.alpha = 0.6f;  // its light level: every mesh is blended
    const auto model = run.fxs.still_with("Skill/Inferno01.bmd", m, look);
    (void)spawn_fx(run.fxs, kinds::SwellingModel{0.04f, 20.0f}, 12, at, {0, -1, 0}, std::nullopt, model);
    for (int i = 0; i < 15; ++i) {
        // Both offsets are drawn before the sprite call, because a size drawn among its arguments
        // would have no fixed order against them.
        const float x = at.x + uniform(run.roll, -80, 80), y = at.y + uniform(run.roll, -100, 60);
        Particle smoke = sprite("Effect/smoke01.OZJ", {x, y, g + 50}, 30, uniform(run.roll, 2.0f, 2.8f));
        smoke.rise = 1.0f;
        smoke.size_step = 0.02f;
        smoke.colour = {0.15f, 0.25f, 0.5f};
        smoke.fade_out = 30;
        (void)run.fxs.scene.push(smoke);
    }
    for (int i = 0; i < 6; ++i) {
        const std::string_view path = MAYA_STONES[run.roll.draw() < 0.5f ? 0 : 1];
        debris_as(run.fxs, run.roll, path, at, 0, std::nullopt, 1.0f);
    }
    explosion(run.fxs.scene, at + glm::vec3(0, 0, 80), 4.0f);
    run.sounds.write(audio::SfxAt{"Sound/eExplosion.wav", at});
    return true;
}

bool tanker_shot(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    // The speed serves as a flag here: zero while the shot flies, one once it has landed and only
    // burns.
    if (fx.speed != 0) {
        // Landing caps the life at 24, so this runs from at most 1 down to 0 and dims light and
        // crater together. The mark is laid again each tick with the new brightness.
        const float a = float(fx.life) / 24;
        ground_light(scene, fx.pos, {a, 0, 0}, 4.0f);
        scene.mark(GroundMark{"Effect/cratered.OZT", scene.tick, fx.pos, 150, glm::vec3(a), 0});
        return fx.life < 1;
    }
    fire_trail(scene, run.roll, fx.pos, glm::vec3(0), glm::vec3(1));
    fire_trail(scene, run.roll, fx.pos, glm::vec3(0), {1.0f, 0.4f, 0.0f});
    Particle smoke = sprite("Effect/smoke01.OZJ", fx.pos, 20, uniform(run.roll, 0.8f, 1.2f));
    smoke.rise = 1.0f;
    smoke.size_step = 0.04f;
    smoke.angle = 360 * run.roll.draw();
    smoke.colour = glm::vec3(0.6f);
    smoke.fade_out = 8.0f;
    (void)scene.push(smoke);
    ground_light(scene, fx.pos, {1.0f, 0.4f, 0.1f}, 2.0f);
    const float g = t.ground;
    // Lands once less than 80 above the ground. A step is 60, so over level ground even a steep
    // shot is caught at 20 or higher and does not pass through.
    if (fx.pos.z >= g + 80) {
        fx.pos += fx.dir * 60.0f;
        return fx.life < 1;
    }
    const glm::vec3 at{fx.pos.x, fx.pos.y, g};
    Transform m = Transform::from_translation(at);
    m.rotation = yaw(360 * run.roll.draw());
    m.scale = glm::vec3(0.9f);
    const auto model = run.fxs.model_playing("Skill/Inferno01.bmd", m, 254, {1.0f, 0.5f, 0.2f}, true, 1.0f, 0.5f);
    (void)spawn_fx(run.fxs, kinds::Flare{}, 35, at, {0, -1, 0}, std::nullopt, model);
    for (int i = 0; i < 4; ++i) {
        (void)uniform(run.roll, -60, 60);  // the turn about the vertical leaves the up vector as it is
        // The discarded draw above still counts: leaving it out would shift the rolls that follow.
        // This angle tilts the puff from straight up, at 0, to 60 degrees either way along y.
        const float b = uniform(run.roll, -60, 60) * RAD;
        Particle puff = sprite("Effect/smoke01.OZJ", at + glm::vec3(0, 0, 60), 30, 0);
        puff.vel = glm::vec3(0, -std::sin(b), std::cos(b)) * uniform(run.roll, 4, 9);
        puff.damping = 0.1f;
        // Set after the velocity so that its draw comes after the tilt and speed draws; the sprite
        // is made with size 0 until then.
        puff.size = uniform(run.roll, 1.2f, 1.8f);
        puff.size_step = 0.05f;
        puff.angle = 360 * run.roll.draw();
        puff.colour = {1.0f, 0.6f, 0.2f};
        puff.fade_out = 6.0f;
        (void)scene.push(puff);
    }
    run.quake.degrees = uniform(run.roll, -0.8f, 0.0f);
    // From the next tick the burning branch runs at this ground point. The life is only cut, not
    // extended: a shot landing with 10 ticks left starts its glow at 10/24, about 0.42.
    fx.pos = at;
    fx.speed = 1.0f;
    fx.life = std::min(fx.life, 24);
    return fx.life < 1;
}

}  // namespace effects::internal
