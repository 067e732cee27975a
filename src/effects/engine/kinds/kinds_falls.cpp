// The kinds that fall or are thrown and break up on landing: snowballs that shatter at their
// target, staff bolts, bouncing fireballs, comets, decay stars and falling ice, and the glow
// the ice leaves behind.
#include <algorithm>
#include <array>
#include <cmath>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/shapes.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr std::string_view STONES[] = {"Skill/Stone01.bmd", "Skill/Stone02.bmd"};
constexpr std::string_view SHARDS[] = {"Skill/Snow02.bmd", "Skill/Snow03.bmd"};
constexpr glm::vec3 SNOW_LIGHT{0.4f, 0.48f, 0.58f};
// Maps whose stars burst high, over the heads of what stands on them.
constexpr std::array<std::uint16_t, 7> HIGH_STAR_MAPS = {24, 25, 26, 27, 28, 29, 36};
// Added to the ground height for stars on the maps above, for both the landing test and the place
// of the burst.
constexpr float HIGH_STAR = 50.0f;
constexpr std::uint32_t ICE_SOUND_GAP = 11;  // ticks between two landing sounds of falling ice

// Builds the whole transform up front, since still_with takes it together with the model path.
Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = glm::vec3(scale);
    return t;
}

// A puff of white smoke rising off a breaking piece.
void puff(Scene& scene, Roll& roll, glm::vec3 at) {
    Particle p = sprite("Effect/smoke01.OZJ", at, 16, uniform(roll, 0.48f, 0.79f));
    p.size_step = 0.05f;
    p.rise = 1.0f;
    p.fade_out = 8.0f;
    (void)scene.push(p);
}

// Each piece rolls for its own stone model, so a landing usually mixes the two.
void six_stones(FxRun& run, glm::vec3 at) {
    for (int i = 0; i < 6; ++i)
        debris_as(run.fxs, run.roll, STONES[run.roll.draw() < 0.5f ? 0 : 1], at, 0, std::nullopt, 1.0f);
}

// Multiplies the current scale, so repeated calls compound: three at 1.1 give 1.331. Without a
// model it does nothing.
void scale_by(FxRun& run, const Fx& fx, float factor) {
    if (auto m = model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        t.scale *= factor;
        std::get<0>(*m).set_if_neq(t);
    }
}

// One of the snowball's two shards: its model, the ice shard carrying it, and a puff.
void shard(FxRun& run, const Fx& ball, std::string_view path) {
    StillLook look;
    look.light_add = SNOW_LIGHT;
    const auto model = run.fxs.still_with(path, placed(ball.pos, yaw(run.roll.draw() * 360), 0.45833334f), look);
    // The fields are filled by position, in the order Fx declares them. Velocity, life and speed
    // follow below and must be set before the record is moved away.
    Fx piece{kinds::IceShard{}, std::nullopt, model, 0, 0, ball.pos, ball.dir};
    const glm::vec3 heading = turned({0, -1, 0}, run.roll.draw() * 360);
    piece.vel = heading * uniform(run.roll, 6.4f, 20.0f);
    // Gives a life of 20 to 29 ticks, so the two shards seldom vanish together.
    piece.life = 20 + std::int32_t(std::floor(10 * run.roll.draw()));
    piece.speed = uniform(run.roll, 8.0f, 16.0f);
    (void)spawn_record(run.fxs, std::move(piece));
    puff(run.fxs.scene, run.roll, ball.pos);
}

// The decay star's sprites and light for one tick.
void star_glow(FxRun& run, const Fx& fx, glm::vec3 tint, float k) {
    // The flare and shine sprites have a life of 1 and are pushed afresh each tick, which keeps
    // them on the moving star; the two flames live on behind it.
    Scene& scene = run.fxs.scene;
    Particle flare = sprite("Effect/flare01.OZJ", fx.pos, 1, 3.0f);
    flare.colour = {0.5f, 0.5f, 1.0f};
    (void)scene.push(flare);
    Particle dark = sprite("Effect/Shiny02.OZJ", fx.pos, 1, 3.0f);
    dark.angle = 360 * run.roll.draw();
    dark.blend = Blend::Dark;
    (void)scene.push(dark);
    Particle shine = sprite("Effect/Shiny02.OZJ", fx.pos, 1, 4.0f);
    shine.angle = 360 * run.roll.draw();
    shine.colour = {0.8f, 0.5f, 0.1f};
    (void)scene.push(shine);
    // The flames sit 25 to either side along world X, whatever the star's heading.
    for (float side : {-25.0f, 25.0f}) {
        const float speed = uniform(run.roll, 3.2f, 4.7f);
        Particle p = rising_flame(run.roll, fx.pos + glm::vec3(side, 0, 0), tint * k);
        // Set after rising_flame so that the flame is carried along the star's heading.
        p.vel = fx.dir * speed;
        (void)scene.push(p);
    }
    ground_light(scene, fx.pos, tint * k, 2.0f);
}

// The falling ice's smoke, sparkle or flame, and glow for one tick.
void ice_glow(FxRun& run, const Fx& fx, kinds::FallingIce& ice, Fall* fall) {
    Scene& scene = run.fxs.scene;
    // Grows without a limit: from 0 it passes 1 after ten ticks. The sprites below use a capped
    // copy, the model's light the raw value.
    ice.glow += 0.1f;
    // The caller has already moved the ice this tick, so these changes show in the next move. The
    // downward speed gains up to 5, while the sideways speed is reset to -10 each time.
    if (fall) {
        fall->v.z -= 5 * run.roll.draw();
        fall->v.x = -10.0f;
    }
    Particle smoke = sprite("Effect/smoke01.OZJ", fx.pos, 10, 1.5f);
    smoke.size_step = 0.05f;
    smoke.colour = glm::vec3(0.6f);
    smoke.fade_out = 10.0f;
    (void)scene.push(smoke);
    // One sprite or the other each tick, at even odds: a spinning spark or a shrinking flame.
    if (run.roll.draw() < 0.5f) {
        Particle spark = sprite("Effect/Thunder01.OZJ", fx.pos, 10, 0.5f);
        spark.size_step = 0.1f;
        spark.angle = 360 * run.roll.draw();
        spark.spin = 20;
        spark.colour = glm::vec3(0.6666667f);
        spark.fade_out = 10.0f;
        (void)scene.push(spark);
    } else {
        Particle p = sprite("Effect/Fire03.OZJ", fx.pos, 24, 0);
        fire_sheet(p);
        p.rise_accel = 0.04f;
        // Replaces the zero size given at creation with 0.51 to 0.76; it is set after fire_sheet
        // so that this value stands.
        p.size = 0.5f * uniform(run.roll, 1.02f, 1.52f);
        p.size_step = -0.04f;
        p.angle = 360 * run.roll.draw();
        (void)scene.push(p);
    }
    const float m = std::min(ice.glow, 1.0f);
    Particle shine = sprite("Effect/Shiny02.OZJ", fx.pos, 1, uniform(run.roll, 0.8f, 1.4f));
    shine.angle = 360 * run.roll.draw();
    shine.colour = glm::vec3(m);
    (void)scene.push(shine);
    Particle flare = sprite("Effect/flare01.OZJ", fx.pos, 1, 1.0f);
    flare.colour = glm::vec3(m);
    (void)scene.push(flare);
    light(run, fx, ice.glow);
}

// The ring and explosion sit 80 above the landing point, while the stones start at the point
// itself.
void comet_lands(FxRun& run, glm::vec3 p) {
    six_stones(run, p);
    Particle ring = sprite("Effect/ring.OZJ", p + glm::vec3(0, 0, 80), 20, 1.0f);
    ring.pattern = 1;
    (void)run.fxs.scene.push(ring);
    explosion(run.fxs.scene, p + glm::vec3(0, 0, 80), 1.0f);
}

// Variant 0 is the heavy landing, with 15 smoke sprites and six stones; the others get 5 and no
// stones. The blast, swelling model and sound are common to all.
void star_lands(FxRun& run, const Fx& fx, const kinds::DecayStar& star, glm::vec3 p) {
    Scene& scene = run.fxs.scene;
    // Half the star's tint colours the smoke, the blast and the model's added light, so they
    // match.
    const glm::vec3 smoke_colour = star.tint * 0.5f;
    for (int i = 0, n = star.variant == 0 ? 15 : 5; i < n; ++i) {
        // The y range is not centred: -100 to 60 puts the middle of the cloud 20 below p.y.
        const float x = p.x + uniform(run.roll, -80, 80), y = p.y + uniform(run.roll, -100, 60);
        Particle smoke = sprite("Effect/smoke01.OZJ", {x, y, p.z + 50}, 30, uniform(run.roll, 2.0f, 2.8f));
        smoke.rise = 1.0f;
        smoke.size_step = 0.02f;
        smoke.colour = smoke_colour;
        smoke.fade_out = 30.0f;
        (void)scene.push(smoke);
    }
    if (star.variant == 0) six_stones(run, p);
    const glm::vec3 high = p + glm::vec3(0, 0, 80);
    scene.boom(high);
    Particle blast = sprite("Effect/Explotion01.OZJ", high, 20, 1.0f);
    blast_sheet(blast);
    blast.colour = smoke_colour;
    (void)scene.push(blast);
    StillLook look;
    look.blend_mesh = 254;
    look.light_add = smoke_colour;
    look.alpha = 0.6f;
    // The model gets its own record with a life of 12, because the star itself ends on this tick.
    const auto model = run.fxs.still_with("Skill/Inferno01.bmd", placed(p, glm::quat(1, 0, 0, 0), 0.3f), look);
    (void)spawn_fx(run.fxs, kinds::SwellingModel{0.04f, 20.0f}, 12, p, fx.dir, std::nullopt, model);
    run.sounds.write(audio::SfxAt{"Sound/eBlastPoison_2.wav", p});
}

// Leaves smoke and a fading remnant 50 above the landing point, and one time in five throws a
// shard as well.
void ice_lands(FxRun& run, const Fx& fx, glm::vec3 p) {
    Scene& scene = run.fxs.scene;
    const glm::vec3 high = p + glm::vec3(0, 0, 50);
    Particle smoke = sprite("Effect/smoke01.OZJ", high, 20, uniform(run.roll, 2.0f, 2.8f));
    smoke.size_step = 0.02f;
    smoke.colour = {0.24f, 0.28f, 0.8f};
    smoke.fade_out = 20.0f;
    (void)scene.push(smoke);
    StillLook look;
    look.blend_mesh = 254;
    // The remnant is a separate effect with a life of 20, dimmed each tick by ice_remnant.
    const auto model = run.fxs.still_with("Skill/blizzard.bmd", placed(high, glm::quat(1, 0, 0, 0), 0.5f), look);
    (void)spawn_fx(run.fxs, kinds::IceRemnant{}, 20, high, fx.dir, std::nullopt, model);
    if (run.roll.draw() < 0.2f) (void)ice_shard_as(run.fxs, run.roll, p, fx.dir, 1.0f);
    // Unsigned difference: the tick stamp wraps.
    if (scene.tick - scene.ice_tick >= ICE_SOUND_GAP) {
        // The stamp belongs to the scene, so all falling ice shares it. After a sound at tick 100,
        // landings up to tick 110 are silent and do not push the wait back.
        scene.ice_tick = scene.tick;
        run.sounds.write(audio::SfxAt{"Sound/eSuddenIce_2.wav", p});
    }
}

}  // namespace

// Breaks into two shards on coming near its target or dropping below the ground. If life runs out
// first, it ends with no shards or sound.
bool snowball(FxRun& run, Entity, Fx& fx, Fall* fall, const Trail*, const FxTick& t) {
    if (fall) {
        // The move uses the speed from before this tick's pull, so a ball thrown level drops 0,
        // then 2.5, then 5.
        fx.pos += fall->v;
        fall->v.z -= 2.5f;
    }
    place(run, fx, fx.pos);
    if (!t.near && !(t.ground > fx.pos.z)) return fx.life < 1;
    for (std::string_view path : SHARDS) shard(run, fx, path);
    run.sounds.write(audio::SfxAt{"Sound/eBreak.wav", fx.pos});
    return true;
}

// Flies at a constant velocity, with no pull added. It bursts once below the ground, at the
// ground's height; running out of life in the air ends it without a burst.
bool staff_bolt(FxRun& run, Entity, Fx& fx, Fall* fall, const Trail*, const FxTick& t) {
    if (fall) fx.pos += fall->v;
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {0.2f * k, 0.4f * k, k}, 2.0f);
    if (!(t.ground > fx.pos.z)) return fx.life < 1;
    burst(run.fxs, run.roll, {fx.pos.x, fx.pos.y, t.ground});
    return true;
}

// Bounces until its life runs down and then bursts; touching the ground does not end it.
bool bouncing_fireball(FxRun& run, Entity, Fx& fx, Fall* fall, const Trail*, const FxTick& t) {
    const float k = flicker(t.roll);
    const glm::vec3 red{k, 0.1f * k, 0};
    ground_light(run.fxs.scene, fx.pos, red, 2.0f);
    (void)run.fxs.scene.push(rising_flame(run.roll, fx.pos, red));
    if (fall) {
        fx.pos += fall->v;
        fall->v.z -= 2.0f;
        if (t.ground > fx.pos.z) {
            // Lifted back to the surface first, so the next bounce starts from the ground and not
            // from below it.
            fx.pos.z = t.ground;
            fall->v.x *= 0.5f;
            fall->v.y *= 0.5f;
            // The upward speed is fixed, whatever the fall was, while sideways speed halves. On
            // flat ground the ball moves 10, 8, 6 and so on, and drops below the surface again
            // about 12 ticks later.
            fall->v.z = 10.0f;
            // The ball grows by a tenth with each bounce.
            scale_by(run, fx, 1.1f);
        }
    }
    // Life 1 is its last tick: it bursts wherever it is.
    if (fx.life >= 2) return false;
    // The burst takes the ground's height, so a ball that ends in mid-bounce bursts on the ground
    // beneath it.
    burst(run.fxs, run.roll, {fx.pos.x, fx.pos.y, t.ground});
    return true;
}

// Shared by decay stars, falling ice and plain comets: move, pull the trail along, draw the glow,
// then test for landing. The glow is therefore drawn on the landing tick too.
bool falling_star(FxRun& run, Entity, Fx& fx, Fall* fall, const Trail* trail, const FxTick& t) {
    if (fall) fx.pos += fall->v;
    // Driven after the move, so that the trail's head matches this tick's position.
    if (trail) run.fxs.scene.drive(trail->joint, fx.pos);
    const float k = flicker(t.roll);
    // At most one of these two pointers is set; when both are null the effect is treated as a
    // comet.
    auto* star = std::get_if<kinds::DecayStar>(&fx.kind);
    auto* ice = std::get_if<kinds::FallingIce>(&fx.kind);
    if (star) star_glow(run, fx, star->tint, k);
    else if (ice) ice_glow(run, fx, *ice, fall);
    else ground_light(run.fxs.scene, fx.pos, {0.2f * k, 0.4f * k, k}, 2.0f);
    const bool high = star && std::ranges::find(HIGH_STAR_MAPS, run.fxs.map.number) != HIGH_STAR_MAPS.end();
    const float h = high ? HIGH_STAR : 0.0f;
    if (!(fx.pos.z < t.ground + h)) return fx.life < 1;
    // The landing is put on the surface, or 50 above it for high stars, not at the depth the last
    // step reached.
    const glm::vec3 p{fx.pos.x, fx.pos.y, t.ground + h};
    if (star) star_lands(run, fx, *star, p);
    else if (ice) ice_lands(run, fx, p);
    else comet_lands(run, p);
    return true;
}

bool ice_remnant(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // Fades by a constant ratio: 1 at age 0, about 0.51 at age 7 and 0.15 at age 20. It never
    // reaches zero, so the end of life is what removes it.
    light(run, fx, std::pow(1.1f, -float(fx.age)));
    return fx.life < 1;
}

}  // namespace effects::internal
