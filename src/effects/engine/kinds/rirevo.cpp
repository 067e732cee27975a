// The Rirevo effects' tick: the homing skull, the pieces of his body that fall into the sea,
// his ghost's flight, the phoenixes of his first attack and the water jets; the dragon call
// and its heads are in rirevo_dragons.cpp. Every field an effect remembers is in its payload.
//
// Index: [SECTION] Shared, [SECTION] Skull, [SECTION] Pieces, [SECTION] Ghost,
// [SECTION] Phoenix and water jets, [SECTION] Dispatch
#include "effects/engine/kinds/rirevo.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/routines.hpp"
#include "effects/engine/scene.hpp"
#include "engine/log/log.hpp"

namespace effects::rirevo {

using engine::render::Transform;
namespace log = engine::log;

namespace {

// Advances one effect by a tick: tick reads the ground height, takes one random draw and hands a
// copy of the fields to the function for their variant. That function moves the effect, adds
// particles, updates the model if there is one and stores the copy back in fx.kind; a change left
// only in the copy is lost. Returning true ends the effect, which the skull does when its target
// is gone and a piece when it has faded out. Headings are in degrees with zero along -y, but a
// water jet's angle is in radians.
constexpr float DEG = 57.29578f;
constexpr glm::vec3 UP{0, 0, 1};
constexpr glm::vec3 X_AXIS{1, 0, 0};

// Takes degrees, while glm wants radians. A turn of 90 carries the forward direction (0, -1, 0) to
// (1, 0, 0), which is why headings are found with atan2(x, -y).
glm::quat about_z(float degrees) { return glm::angleAxis(degrees / DEG, UP); }
// A positive angle tips the forward direction down: at 90, (0, -1, 0) becomes (0, 0, -1). Diving
// is therefore a positive pitch and climbing a negative one.
glm::quat about_x(float degrees) { return glm::angleAxis(degrees / DEG, X_AXIS); }

// A whole number in [0, n) from one draw.
int below(Roll& roll, int n) { return int(roll.draw() * float(n)); }

void push(Scene& scene, const Particle& p) { (void)scene.push(p); }

// [SECTION] Skull

// An angle error wrapped into [-180, 180) and held within 10 degrees.
float error(float aim, float now) {
    // Takes the short way round: aim 170 and now -170 give fmod(520, 360) = 160, then -20, held to
    // -10. fmod keeps the sign of its first operand, so a negative remainder needs 360 added
    // before the 180 comes off.
    float e = std::fmod(aim - now + 180.0f, 360.0f);
    if (e < 0) e += 360.0f;
    return std::clamp(e - 180.0f, -10.0f, 10.0f);
}

// A push in [-16, 16) times the gain: up to 3.2 degrees for the skull's pitch and 12.8 for its
// yaw.
float wobble(Roll& roll, float gain) { return (32 * roll.draw() - 16) * gain; }

// Both sprites live one tick, so the glow stays on the wing only because the skull calls this
// again each tick. The ribbon is driven to the same point.
void wing(FxRun& run, glm::vec3 at, std::uint32_t ribbon) {
    Scene& scene = run.fxs.scene;
    Particle glow = effects::internal::sprite("Effect/flare01.OZJ", at, 1, 1.0f);
    glow.colour = {1, 0, 0};
    push(scene, glow);
    Particle shine = effects::internal::sprite("Effect/Shiny02.OZJ", at, 1, 0.5f);
    shine.angle = 360 * run.roll.draw();
    shine.colour = glm::vec3(0.5f);
    push(scene, shine);
    scene.drive(ribbon, at);
}

// Steers by adding the held error and a decaying wobble to the stored angles, then flies 45 units
// along the new heading. With the target gone, both ribbons are driven to the last position and
// the effect ends.
bool skull(FxRun& run, Fx& fx, kinds::rirevo::Skull k, float ground, float r) {
    const Transform* target = k.target ? run.bodies.try_get(*k.target) : nullptr;
    if (!target) {
        run.fxs.scene.drive(k.ribbon_a, fx.pos);
        run.fxs.scene.drive(k.ribbon_b, fx.pos);
        return true;
    }
    const glm::vec3 to = target->translation - fx.pos;
    const float aim_yaw = std::atan2(to.x, -to.y) * DEG;
    // The aim point lies 200 above the target's origin; the minus sign fits the rule that a
    // positive pitch points down.
    const float aim_pitch = std::atan2(-(to.z + 200), std::hypot(to.x, to.y)) * DEG;
    const float pitch_err = error(aim_pitch, k.pitch), yaw_err = error(aim_yaw, k.yaw);
    k.pitch_wobble += wobble(run.roll, 0.2f);
    k.yaw_wobble += wobble(run.roll, 0.8f);
    k.pitch += pitch_err + k.pitch_wobble;
    k.yaw += yaw_err + k.yaw_wobble;
    const float above = fx.pos.z - ground;
    // In its last ticks the skull noses down by 5 degrees more per tick until it passes 80, and
    // the height band no longer applies. Before that, below 100 over the ground it is set climbing
    // and above 400 sinking, with the pitch wobble cleared so that it can't undo the correction.
    if (fx.life < 10) {
        if (k.pitch <= 80) k.pitch += 5;
    } else if (above < 100) {
        k.pitch = -5, k.pitch_wobble = 0;
    } else if (above > 400) {
        k.pitch = 5, k.pitch_wobble = 0;
    }
    // Pitch has to be applied first, about the skull's own x axis, and yaw second about the
    // vertical; swapped, the pitch would roll the skull at headings away from zero.
    const glm::quat q = about_z(k.yaw) * about_x(k.pitch);
    fx.pos += q * glm::vec3(0, -45, 0);

    Scene& scene = run.fxs.scene;
    Particle trail = effects::internal::sprite("Effect/Fire01.OZJ", fx.pos, 20, (0.5f + 0.4f * run.roll.draw()) * 1.2f);
    trail.size_step = -0.02f;
    trail.angle = 360 * run.roll.draw();
    trail.fade_out = 20;
    push(scene, trail);
    const float l = 0.7f + 0.3f * r;
    effects::internal::ground_light(scene, fx.pos, {l, 0.3f * l, 0.1f * l}, 4);
    // In the skull's frame the two wing points lie 14 to either side, 36 ahead and 12 up. They use
    // the position after the move, as the model does.
    wing(run, fx.pos + 2.0f * (q * glm::vec3(-7, -18, 6)), k.ribbon_a);
    wing(run, fx.pos + 2.0f * (q * glm::vec3(7, -18, 6)), k.ribbon_b);

    if (auto m = effects::internal::model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        t.translation = fx.pos;
        t.rotation = q;
        std::get<0>(*m).set_if_neq(t);
        effects::internal::set_model_light(run, *fx.model,
                                           fx.life < 10 ? 0.5f * std::pow(1.2f, float(fx.life - 10)) : 0.5f);
    }
    // The decay bounds the wobble. Starting from zero, the sum stays within 3.2 / (1 - 0.6) = 8
    // degrees for pitch and 12.8 / (1 - 0.8) = 64 for yaw.
    k.pitch_wobble *= 0.6f;
    k.yaw_wobble *= 0.8f;
    fx.kind = kinds::RirevoEffect{k};
    return false;
}

// [SECTION] Pieces

void splash(FxRun& run, const Fx& fx, const kinds::rirevo::Piece& k, float ground) {
    Scene& scene = run.fxs.scene;
    // When the tick's wave list is full the wave is dropped, but the drops below still appear. The
    // cell is floored, not truncated, so x = -50 falls in cell -1 and not in cell 0.
    if (scene.waves.size() < MAX_TICK_RECORDS)
        scene.waves.push_back(WaveAsk{std::int32_t(std::floor(fx.pos.x / 100)), std::int32_t(std::floor(fx.pos.y / 100)),
                                      2, -1000});
    for (int i = 0; i < 30; ++i) {
        const float size = 0.6f + 0.6f * run.roll.draw();
        const float a = 2 * 3.1415927f * run.roll.draw();
        // The drops start on a ring 30 to 60 units out. Their rise begins between 4 and 10 and
        // loses 0.8 a tick, so one starting at 8 turns downward after about ten ticks.
        const float d = 30 + 30 * run.roll.draw();
        Particle p = effects::internal::sprite("Effect/waterFall5.OZJ",
                                               fx.pos + glm::vec3(std::cos(a) * d, std::sin(a) * d, -30), 20, size);
        p.rise = 4 + 6 * run.roll.draw();
        p.rise_accel = -0.8f;
        p.angle = 360 * run.roll.draw();
        p.colour = glm::vec3(0.3f);
        p.fade_out = 20;
        push(scene, p);
    }
    log::info("effects: Rirevo's part {}/{} lands at {} (ground {})", k.mode, k.index, std::lround(fx.pos.z),
              std::lround(ground));
}

void drip(FxRun& run, const Fx& fx) {
    // Life is 30 to 39 ticks and size 0.12 to 0.27. Each value is drawn in its own declaration
    // because function arguments have no set order of evaluation, and the draws would then change
    // places.
    const std::int32_t life = 30 + below(run.roll, 10);
    const float size = 0.03f * float(4 + below(run.roll, 6));
    const float dx = 40 * run.roll.draw() - 20, dy = 40 * run.roll.draw() - 20;
    Particle p = effects::internal::sprite("Object8/drop01.OZJ", fx.pos + glm::vec3(dx, dy, -50), life, size);
    p.wobble = true;
    p.wobble_xy = 15;
    p.wobble_z = 0.3f;
    push(run.fxs.scene, p);
}

// Swings the tilt between about -30 and 30 by 1 to 3 degrees a tick. The limit is tested before
// the step, so it can be overshot by less than 3, and the tick that turns the swing round moves
// nothing.
void rock(Roll& roll, kinds::rirevo::Piece& k) {
    const float step = float(1 + below(roll, 3));
    if (k.rock_dir == 0) {
        if (k.rock <= -30) k.rock_dir = 1;
        else k.rock -= step;
    } else {
        if (k.rock >= 30) k.rock_dir = 0;
        else k.rock += step;
    }
}

// Sends out a short straight ribbon in a random direction: up is tilted about x, then turned about
// z.
void spark(FxRun& run, glm::vec3 at) {
    // Two statements: the operands of one product are drawn in no set order. The tilt has
    // always taken the first draw here.
    const float tilt = 360 * run.roll.draw();
    const float turn = 360 * run.roll.draw();
    const glm::vec3 dir = glm::normalize(about_z(turn) * (about_x(tilt) * UP));
    J j = make_joint(jk::Straight{}, "Effect/JointSpirit02.OZJ", at, dir, 20, 50, 10);
    j.speed = 10;
    j.taper = true;
    (void)run.fxs.scene.add_joint(j);
}

// The velocity of this tick in the piece's own frame, and whether its model plays.
bool piece_motion(FxRun& run, Fx& fx, kinds::rirevo::Piece& k, float ground) {
    if (k.mode == 2 || k.mode == 3) {
        // Pieces hang still until their own moment, a higher index waiting longer: index 0 is let
        // go once life is below 470, index 34 once it is below 300.
        if (fx.life >= (34 - std::int32_t(k.index)) * 5 + 300) {
            k.vx = k.vy = k.vz = 0;
            if (k.mode == 3 && fx.life > 385) {
                if (run.roll.draw() < 1.0f / 3) {
                    Particle p = effects::internal::sprite("Effect/smoke01.OZJ", fx.pos, 25, 0.96f + 0.62f * run.roll.draw());
                    p.rise = 1.5f;
                    p.size_step = 0.02f;
                    p.colour = glm::vec3(0.5f);
                    p.fade_out = 25;
                    push(run.fxs.scene, p);
                }
                if (run.roll.draw() < 0.25f) spark(run, fx.pos);
            }
            return false;
        }
        if (fx.pos.z > SEA) {
            // All three speeds are zero only on the first free tick, as vz is negative from then
            // on, so the sideways drift is drawn once. The fall gains 6 a tick: 6, 12, 18.
            if (k.vx == 0 && k.vy == 0 && k.vz == 0) {
                k.vx = run.roll.draw() < 0.5f ? -2.0f : 0.0f;
                k.vy = run.roll.draw() < 0.5f ? -2.0f : 0.0f;
            }
            k.vz -= 6;
            return false;
        }
        // Must come before landed is set below, or the splash would never show. From here the
        // piece drips, rocks and sinks at a steady 3, and in its last ticks loses a tenth of its
        // opacity per tick.
        if (k.landed == 0) splash(run, fx, k, ground);
        drip(run, fx);
        rock(run.roll, k);
        k.vz = -3;
        if (fx.life <= 99) k.opacity -= 0.1f;
        k.landed = 1;
        return false;
    }
    // Until life drops to 139 this mode leaves its stored velocity alone and its model on frame 0.
    // Then it fades over about a hundred ticks while falling to its rest height, with the model
    // playing.
    if (k.mode == 4) {
        if (fx.life > 139) return false;
        k.opacity -= 0.01f;
        if (fx.pos.z > k.rest) k.vz -= 3.5f;
        else k.vz = 0;
        return true;
    }
    // The remaining modes never move; they stand on frame 0 and, once life is under 150, play
    // while fading out.
    k.vx = k.vy = k.vz = 0;
    if (fx.life < 150) {
        k.opacity -= 0.01f;
        return true;
    }
    return false;
}

bool piece(FxRun& run, Fx& fx, kinds::rirevo::Piece k, float ground) {
    // Has to run before the rotation is built, since it may change both the rock angle and the
    // velocity that the rotation turns into world space.
    const bool animate = piece_motion(run, fx, k, ground);
    const glm::quat q = about_z(k.yaw) * about_x(k.rock);
    fx.pos += q * glm::vec3(k.vx, k.vy, k.vz);
    // A fast fall can step past the rest height within one tick, so the piece is put back on it
    // and stopped.
    if (k.mode == 4 && fx.pos.z < k.rest) fx.pos.z = k.rest, k.vz = 0;
    if (auto m = effects::internal::model_of(run, fx)) {
        auto& [transform, animated, still] = *m;
        (void)still;
        Transform t = transform.read();
        t.translation = fx.pos;
        t.rotation = q;
        transform.set_if_neq(t);
        // Resetting the frame each tick is what holds the model still.
        if (!animate && animated) animated->frame = 0;
        if (k.opacity < 1) {
            const float a = std::max(k.opacity, 0.0f);
            run.fxs.commands.entity(*fx.model).insert(assets::Fade{a, a, 1.25f});
        }
    }
    fx.kind = kinds::RirevoEffect{k};
    return k.opacity <= 0;
}

// [SECTION] Ghost

// `from` moved toward `to` by at most `by`, never past it.
float toward(float from, float to, float by) {
    return from < to ? std::min(from + by, to) : std::max(from - by, to);
}

void ghost_smoke(FxRun& run, glm::vec3 at) {
    for (int i = 0; i < 3; ++i) {
        // Braces evaluate their values from left to right, so the three draws keep a fixed order.
        const glm::vec3 p{at.x + 120 * run.roll.draw() - 60, at.y + 120 * run.roll.draw() - 60,
                          at.z + 60 * run.roll.draw()};
        Particle s = effects::internal::sprite("Effect/smoke01.OZJ", p, 40, (0.08f + 0.32f * run.roll.draw()) * 10);
        s.rise = 2;
        s.size_step = 0.02f;
        s.angle = 360 * run.roll.draw();
        s.fade_out = 40;
        push(run.fxs.scene, s);
    }
}

void ghost_model(FxRun& run, const Fx& fx, const kinds::rirevo::GhostFlight& k) {
    auto m = effects::internal::model_of(run, fx);
    if (!m) return;
    auto& [transform, animated, still] = *m;
    (void)still;
    Transform t = transform.read();
    t.translation = fx.pos;
    t.rotation = about_z(k.yaw);
    t.scale = glm::vec3(k.scale);
    transform.set_if_neq(t);
    if (!animated) return;
    assets::Animated& a = *animated;
    // The flight's stage doubles as the animation frame, so at 0.08 a tick one frame lasts 12.5
    // ticks, and the model then stays on its last frame while the ghost goes on.
    a.frame = std::min(k.stage, a.last_frame());
    if (!a.model) return;
    const float pulse = internal::eye_pulse(run.fxs.scene.tick);
    for (std::size_t b : {std::size_t(8), std::size_t(9)})
        if (auto at = internal::model_bone(a, t, b, glm::vec3(0.0f))) internal::eye_glow(run.fxs.scene, *at, pulse);
    if (auto at = internal::model_bone(a, t, 6, {2, 10, 0}); at && a.model->bones.size() > 6) {
        Particle s = effects::internal::sprite("Effect/smoke01.OZJ", *at, 12, (0.08f + 0.32f * run.roll.draw()) * 3);
        s.rise = 1;
        s.rise_accel = 0.2f;
        s.size_step = 0.05f;
        s.angle = 360 * run.roll.draw();
        s.colour = {1, 0.2f, 0};
        s.fade_out = 12;
        push(run.fxs.scene, s);
    }
}

// Three phases follow one another: a wait that counts down the delay, an approach while stage is
// at most 6, lasting about 76 ticks, and a climb for the rest of the effect's life.
bool ghost(FxRun& run, Fx& fx, kinds::rirevo::GhostFlight k, glm::vec3 hero) {
    if (k.delay > 0) {
        --k.delay;
        k.stage = 0;
    } else if (k.stage <= 6) {
        if (k.stage == 0)
            log::info("effects: Rirevo's ghost goes, toward [{}, {}, {}]", std::lround(hero.x), std::lround(hero.y),
                      std::lround(hero.z));
        // Speed grows by one a tick, so the n-th tick moves up to 0.2n units along x and y and
        // turns up to 0.3n degrees. The goal follows the hero's current position.
        k.speed += 1;
        fx.pos.x = toward(fx.pos.x, hero.x + 300, k.speed * 0.2f);
        fx.pos.y = toward(fx.pos.y, hero.y - 300, k.speed * 0.2f);
        k.yaw = toward(k.yaw, 45, k.speed * 0.3f);
        const float mx = fx.pos.x + 1200 * run.roll.draw() - 600;
        const float my = fx.pos.y + 1200 * run.roll.draw() - 600;
        (void)meteor_at(run.fxs, run.roll, {mx, my, run.fxs.map.terrain.height_at(fx.pos.x, fx.pos.y)});
        k.scale += 0.02f;
        // Tilts the view by a new amount from -0.8 to 0 degrees on each tick of the approach.
        run.quake.degrees = (8 * run.roll.draw() - 8) * 0.1f;
        k.stage += 0.08f;
    } else {
        k.climb += 1;
        fx.pos.z += k.climb * 0.8f;
        ghost_smoke(run, fx.pos);
        k.stage += 0.08f;
    }
    ghost_model(run, fx, k);
    fx.kind = kinds::RirevoEffect{k};
    return false;
}

// [SECTION] Phoenix and water jets

bool phoenix(FxRun& run, Fx& fx, kinds::rirevo::Phoenix k) {
    Particle fire = effects::internal::sprite("Effect/Fire01.OZJ", fx.pos, 24, 2.02f + 0.51f * run.roll.draw());
    effects::internal::fire_sheet(fire);
    fire.vel.y = 3.1f * run.roll.draw() - 1.5f;
    fire.rise_accel = 0.04f;
    fire.size_step = -0.04f;
    fire.angle = 360 * run.roll.draw();
    push(run.fxs.scene, fire);
    const float a = k.heading / DEG;
    // Counted before use, so from zero the first tick gives a step of 33, and later ones grow by 3
    // each.
    k.flown += 30;
    if (run.roll.draw() < 0.5f) {
        // The spray starts 37 units behind the phoenix and catches up by 3 a tick, passing it once
        // flown exceeds 400. The jets rise from the sea surface whatever the phoenix's height, at
        // angles 0 and 3 radians, nearly opposite.
        const float back = 40 - 0.1f * k.flown;
        const glm::vec3 at{fx.pos.x - std::sin(a) * back, fx.pos.y + std::cos(a) * back, SEA};
        (void)internal::water_jet(run.fxs, at, 0, 20);
        (void)internal::water_jet(run.fxs, at, 3, 20);
    }
    const glm::vec3 step = (0.1f * k.flown + 30) * glm::vec3(std::sin(a), -std::cos(a), 0);
    if (auto m = effects::internal::model_of(run, fx)) {
        auto& [transform, animated, still] = *m;
        (void)still;
        Transform t = transform.read();
        t.translation = fx.pos + step;
        transform.set_if_neq(t);
        // A random first frame keeps phoenixes spawned together from having to beat in step.
        if (fx.age == 1 && animated) animated->frame = float(below(run.roll, 5));
    }
    fx.pos += step;
    fx.kind = kinds::RirevoEffect{k};
    return false;
}

// colour_factor becomes the particle's colour decay, where 1 means no decay, and unit is the size
// added per random step of 0 to 5.
struct JetLook {
    std::string_view texture;
    float colour_factor, unit;
};
// Repeated rows set the odds: waterFall3 comes up once in five, the other two textures twice each.
// A new row also needs the 5 and the cap of 4 in water_jet changed.
constexpr JetLook JETS[] = {
    {"Effect/waterFall3.OZJ", 0.9090909f, 0.1f}, {"Effect/waterFall4.OZJ", 0.9090909f, 0.1f},
    {"Effect/waterFall4.OZJ", 0.9090909f, 0.1f}, {"Effect/waterFall5.OZJ", 1.0f, 0.2f},
    {"Effect/waterFall5.OZJ", 1.0f, 0.2f},
};
static_assert(std::size(JETS) == 5, "a whole number below 5 picks the look");

bool water_jet(FxRun& run, Fx& fx, kinds::rirevo::WaterJet k) {
    const JetLook& look = JETS[std::min(below(run.roll, 5), 4)];
    Particle p = effects::internal::sprite(look.texture, fx.pos, 6, 1 + float(below(run.roll, 6)) * look.unit);
    p.vel = {20 * std::cos(k.angle), 20 * std::sin(k.angle), 0};
    // The height drops by 2 after each particle, so a jet of height 20 throws its first at 24 or a
    // little more and the next from 21.6, and the column sinks.
    p.rise = 1.2f * k.height + 4 * (float(below(run.roll, 100)) / 100);
    p.angle = 360 * run.roll.draw();
    p.spin = 1;
    p.colour_decay = look.colour_factor;
    push(run.fxs.scene, p);
    k.height -= 2.0f;
    fx.kind = kinds::RirevoEffect{k};
    return false;
}

}  // namespace

// [SECTION] Shared

namespace internal {

engine::ecs::Entity water_jet(Fxs& fxs, glm::vec3 at, float angle, float height) {
    return spawn_fx(fxs, kinds::RirevoEffect{kinds::rirevo::WaterJet{angle, height}}, 10, at, {0, -1, 0});
}

// Runs between 0.6 and 1 and repeats about every 52 ticks. Taking the scene's tick keeps all eyes
// in one rhythm.
float eye_pulse(std::uint32_t stamp) { return 0.8f + 0.2f * std::sin(0.12f * float(stamp)); }

// The particles last a single tick, so the caller has to add them again each tick at the bone's
// new place.
void eye_glow(Scene& scene, glm::vec3 at, float k) {
    const glm::vec3 colour{k, 0.2f * k, 0.1f * k};
    Particle bolt = effects::internal::sprite("Effect/Thunder01.OZJ", at, 1, 0.2f);
    bolt.colour = colour;
    push(scene, bolt);
    Particle shine = effects::internal::sprite("Effect/Shiny02.OZJ", at, 1, 0.5f);
    shine.colour = colour;
    push(scene, shine);
}

std::optional<glm::vec3> model_bone(const assets::Animated& a, const Transform& t, std::size_t bone, glm::vec3 local) {
    // An effect may ask for bones its model lacks; the empty result lets callers skip the glow. An
    // action out of range is read as action 0.
    if (!a.model || bone >= a.model->bones.size()) return std::nullopt;
    const std::size_t action = a.action < a.model->actions.size() ? a.action : 0;
    // The bone's matrix for the current frame is applied first and t after it. Callers pass the
    // transform they have just computed, so the glow sits on this tick's pose.
    return through(t, chain_matrix(*a.model, bone, action, a.frame), local);
}

}  // namespace internal

// [SECTION] Dispatch

bool tick(FxRun& run, Fx& fx, kinds::RirevoEffect fields, glm::vec3 hero_at) {
    const float ground = run.fxs.map.terrain.height_at(fx.pos.x, fx.pos.y);
    // Drawn before the dispatch for every variant though only the skull uses it; moving it into
    // the skull would shift the random sequence of all the others.
    const float r = run.roll.draw();
    return std::visit(
        [&](const auto& k) -> bool {
            using K = std::decay_t<decltype(k)>;
            // The variant is chosen at compile time. The last branch takes whatever is left, so a
            // new variant needs its own line above it.
            if constexpr (std::is_same_v<K, kinds::rirevo::Skull>) return skull(run, fx, k, ground, r);
            else if constexpr (std::is_same_v<K, kinds::rirevo::Piece>) return piece(run, fx, k, ground);
            else if constexpr (std::is_same_v<K, kinds::rirevo::GhostFlight>) return ghost(run, fx, k, hero_at);
            else if constexpr (std::is_same_v<K, kinds::rirevo::Phoenix>) return phoenix(run, fx, k);
            else if constexpr (std::is_same_v<K, kinds::rirevo::WaterJet>) return water_jet(run, fx, k);
            else if constexpr (std::is_same_v<K, kinds::rirevo::DragonCall>) return internal::dragon_call(run, fx, k);
            else return internal::dragon_head(run, fx, k);
        },
        fields.v);
}

}  // namespace effects::rirevo
