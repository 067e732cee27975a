// The cast effects of skills 1 to 17: poison, meteor, fire ball, flame, ice, twister, evil
// spirit, hellfire, power wave, aqua beam, comet, inferno and energy ball; and the pieces the
// skill files share.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>

#include <fmt/format.h>

#include "effects/engine/joints/joints.hpp"
#include "effects/engine/skills/skill_fx.hpp"
#include "engine/log/log.hpp"
#include "monsters/rules.hpp"

namespace effects::internal {

namespace log = engine::log;

using engine::ecs::Entity;
using engine::render::Transform;

// Builds the cast effects of skills 1 to 17 and defines the small helpers the other skill files
// call too. skills_1_to_17 picks a builder; it places a model, receives an optional entity and
// hands that to spawn_fx, so an effect runs even when its model could not be made. Poison, meteor
// and ice do nothing without a target, while flame and the comets fall back to the caster's place.
// The monster number in the cast changes some looks and silences some energy balls.
Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = glm::vec3(scale);
    return t;
}

// Only these three fields are set; the rest of StillLook keeps its defaults. A caller that needs
// another one, such as dark or texture, fills a StillLook itself and calls still_with.
std::optional<Entity> still(Fxs& fxs, std::string_view path, const Transform& t, std::optional<std::uint8_t> byte,
                            float alpha, glm::vec3 light) {
    StillLook look;
    look.blend_mesh = byte;
    look.alpha = alpha;
    look.light_add = light;
    return fxs.still_with(path, t, look);
}

std::optional<Entity> playing(Fxs& fxs, std::string_view path, const Transform& t, std::optional<std::uint8_t> byte,
                              glm::vec3 light, float alpha, float speed) {
    return fxs.model_playing(path, t, byte, light, false, alpha, speed);
}

// A draw of 0 gives (0, -1, 0) and a draw of 0.25, a quarter turn, gives (1, 0, 0). Sine and
// cosine of one angle keep the length at 1.
glm::vec3 heading(Roll& roll) {
    const float a = 360 * roll.draw() * 0.017453292f;
    return {std::sin(a), -std::cos(a), 0.0f};
}

float ground(const Fxs& fxs, float x, float y) { return fxs.map.terrain.height_at(x, y); }

// A cast without a monster number answers false. Both ends of the range count, so 7 and 254 are
// in.
bool dizizi_caster(const Cast& cast) {
    if (!cast.monster) return false;
    const auto d = monsters::dizizi(*cast.monster);
    return d && *d >= 7 && *d <= 254;
}

std::string optional_text(std::optional<std::uint16_t> v) { return v ? fmt::format("Some({})", *v) : "None"; }

namespace {

constexpr glm::quat TILT_20{0.984808f, 0, 0.173648f, 0};  // 20 degrees about y

// Either test is enough: 165 is quiet by the range, 20 by the table, and 21 by neither.
constexpr bool quiet_ball(std::uint16_t m) {
    return (m >= 162 && m <= 173) || std::ranges::find(QUIET_BALLS, m) != std::end(QUIET_BALLS);
}

void poison(SkillCast& s) {
    if (!s.cast.target) return;
    const glm::vec3 t = *s.cast.target;
    std::optional<Entity> model;
    // A monster's poison has no model of its own; the cloud effect and the smoke below are made
    // for every caster.
    if (!s.cast.monster) model = playing(s.fxs, "Skill/Poison01.bmd", placed(t, s.aim.rotation, 1), 1, glm::vec3(0), 4.0f, 0.3f);
    (void)spawn_fx(s.fxs, kinds::PoisonCloud{}, 40, t, s.aim.dir, std::nullopt, model);
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 h = heading(s.roll);
        const glm::vec3 d = jitter(s.roll, h, 45);
        Particle p;
        p.texture = "Effect/smoke01.OZJ";
        // Three declarators fix the order of the draws as x, y, z. A z draw of 0.5 gives 63.5, and
        // the added 32 keeps the smoke above the target point.
        const float x = 64 * s.roll.draw() - 32, y = 64 * s.roll.draw() - 32, z = 63 * s.roll.draw() + 32;
        p.pos = t + glm::vec3(x, y, z);
        p.vel = d * (7 * s.roll.draw() + 40);
        p.damping = 0.4f;
        p.life = 50;
        p.size = 0.31f * s.roll.draw() + 0.8f;
        p.size_step = 0.05f;
        p.colour = {0.5f, 1.0f, 0.8f};
        p.fade_out = 50;
        (void)s.fxs.scene.push(p);
    }
}

void meteor(SkillCast& s) {
    if (!s.cast.target) return;
    // The start lies up and to the +x side of the target, in line with the model's tilt: 400 * tan
    // 20 is about 146, close to the middle of the 130 to 161 that draws from 0 to 1 give.
    const glm::vec3 p = *s.cast.target + glm::vec3(31 * s.roll.draw() + 130, 0, 400);
    const float size = 0.7f * s.roll.draw() + 1;
    const auto model = playing(s.fxs, "Skill/Fire01.bmd", placed(p, TILT_20, size), 1, glm::vec3(1), 0.55f, 0.3f);
    (void)spawn_fx(s.fxs, kinds::Meteor{}, 40, p, s.aim.dir, std::nullopt, model);
}

void fire_ball(SkillCast& s) {
    const glm::vec3 p = s.caster() + glm::vec3(0, 0, 120);
    const float size = 0.3f * s.roll.draw() + 0.8f;
    // The rock starts with alpha 0, unlike the meteor's 0.55 with the same model. The effect
    // receives the target entity, which may be empty.
    const auto model = playing(s.fxs, "Skill/Fire01.bmd", placed(p, s.aim.rotation, size), 1, glm::vec3(1), 0, 0.3f);
    log::info("effects: fire ball born, its rock {}", model ? "ready" : "missing");
    (void)spawn_fx(s.fxs, kinds::FireBall{}, 60, p, s.aim.dir, s.cast.target_entity, model);
}

// The ground spot, else the target, else the caster (the spot already stands in the target).
glm::vec3 area_point(const SkillCast& s) { return s.cast.target.value_or(s.caster()); }

void ice(SkillCast& s) {
    if (!s.cast.target) return;
    const glm::vec3 t = *s.cast.target;
    // The model and the shards all start at the target point; the caster's place plays no part.
    const auto model = playing(s.fxs, "Skill/Ice01.bmd", placed(t, s.aim.rotation, 0.8f), 0, glm::vec3(1), 1.0f, 1.0f);
    (void)spawn_fx(s.fxs, kinds::IceBurst{}, 50, t, s.aim.dir, std::nullopt, model);
    for (int i = 0; i < 5; ++i) (void)ice_shard_as(s.fxs, s.roll, t, s.aim.dir, 1.0f);
}

void twister(SkillCast& s) {
    const glm::vec3 c = s.caster();
    // The storm stands on the terrain under the caster. It takes the facing rather than the aim,
    // and its direction has z set to 0 so that it has no slope.
    const glm::vec3 at{c.x, c.y, ground(s.fxs, c.x, c.y)};
    const auto model =
        playing(s.fxs, "Skill/Storm01.bmd", placed(at, arc(s.aim.facing), 0.9f), 0, glm::vec3(1), 5.9f, 0.3f);
    (void)spawn_fx(s.fxs, kinds::Storm{}, 59, at, {s.aim.facing.x, s.aim.facing.y, 0}, std::nullopt, model);
}

void evil_spirit(SkillCast& s) {
    const bool red_case = s.cast.monster == 760;
    if (red_case) log::info("twins: Rirevo's Hunger casts Evil Spirit");
    const glm::vec3 c = s.caster(), high = c + glm::vec3(0, 0, 100);
    // Four headings a quarter turn apart, two ribbons each: eight ribbons and, for the wide ones,
    // four models.
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 d = turned({0, -1, 0}, 90.0f * float(k));
        for (int index = 0; index < 2; ++index) {
            // w tells the two ribbons apart further down and keeps its 20 even for the red one,
            // which is drawn 34 wide. Storing 34 in w is not needed: the tests ask only whether it
            // is below 80.
            const float w = index == 0 ? 80 : 20;
            const bool red = red_case && w < 80;
            const jk::Spirit spirit{.scans = w >= 80, .pos = high, .yaw = 90.0f * float(k), .caster_pos = c,
                                    .caster = s.cast.caster.value_or(s.fxs.map.root)};
            J j = make_joint(spirit, "Effect/JointSpirit01.OZJ", high, d, 49, red ? 34 : w, 6);
            j.colour = red ? glm::vec3(1, 0.12f, 0.05f) : glm::vec3(1);
            j.speed = 70;
            j.blend = Blend(index);
            // The ribbon must be added before the model's effect is made, because SteeredModel is
            // given the ribbon's id.
            const auto id = s.fxs.scene.add_joint(j);
            // Narrow ribbons end here; only a wide one gets a model.
            if (w < 80) continue;
            StillLook look;
            look.blend_mesh = 254;
            look.dark = true;
            const auto model = s.fxs.still_with("Skill/Laser01.bmd", placed(high, glm::quat(1, 0, 0, 0), 1.3f), look);
            (void)spawn_fx(s.fxs, kinds::SteeredModel{std::int32_t(id.value_or(0))}, 60, c, s.aim.dir, std::nullopt, model);
        }
    }
}

void hellfire(SkillCast& s) {
    const glm::vec3 c = s.caster();
    const glm::vec3 q{c.x, c.y, ground(s.fxs, c.x, c.y)};
    // The two circles share place, turn and scale. The first starts at alpha 4.5 and the second at
    // 0, and their effects last 45 and 40 ticks.
    auto m = still(s.fxs, "Skill/Circle01.bmd", placed(q, s.aim.rotation, 0.9f), 0, 4.5f);
    (void)spawn_fx(s.fxs, kinds::FlameCircle{}, 45, q, s.aim.dir, std::nullopt, m);
    m = still(s.fxs, "Skill/Circle02.bmd", placed(q, s.aim.rotation, 0.9f), 0, 0);
    (void)spawn_fx(s.fxs, kinds::FireCircle{}, 40, q, s.aim.dir, std::nullopt, m);
}

void power_wave(SkillCast& s) {
    constexpr float THREE[] = {0, 10, -10}, ONE[] = {0};
    // The arrays have different types, float[3] and float[1], so both are turned into a span to
    // give the conditional one type. Monster 25 sends three waves, at 0, 10 and -10 degrees; other
    // casters send one.
    const std::span<const float> angles = s.cast.monster == 25 ? std::span<const float>(THREE) : std::span<const float>(ONE);
    for (float a : angles) {
        const glm::vec3 d = turned(s.aim.dir, a);
        const auto m = still(s.fxs, "Skill/Magic02.bmd", placed(s.caster(), arc(d), 0.9f), 0, 2.0f);
        (void)spawn_fx(s.fxs, kinds::PowerWave{}, 20, s.caster(), d, std::nullopt, m);
    }
}

void aqua_beam(SkillCast& s) {
    const glm::vec3 d = s.aim.dir, colour{0.5f, 0.7f, 1.0f};
    // (d.y, -d.x, 0) is the aim turned a quarter turn in the ground plane. For an aim of (0, -1,
    // 0) the start is the caster's place plus (-20, -90, 100).
    const glm::vec3 p = s.caster() + 20.0f * glm::vec3(d.y, -d.x, 0) + 90.0f * d + glm::vec3(0, 0, 100);
    // Sparks stand every 50 along the aim, from 0 to 19 * 50 = 950. The LightLane below shares
    // their start, direction and colour.
    for (int k = 0; k < 20; ++k) {
        Particle spark;
        spark.texture = "Effect/Spark03.OZJ";
        spark.pos = p + 50.0f * float(k) * d;
        spark.life = 20;
        spark.size = 16;
        spark.colour = colour;
        (void)s.fxs.scene.push(spark);
    }
    (void)spawn_fx(s.fxs, kinds::LightLane{colour}, 20, p, d);
}

void two_comets(SkillCast& s) {
    // Both comets are sent to this one spot, which is the caster's own place when the cast has no
    // target.
    const glm::vec3 p = area_point(s);
    comet(s.fxs, s.roll, p.x, p.y);
    comet(s.fxs, s.roll, p.x, p.y);
}

void inferno(SkillCast& s) {
    // The whole skill is centred on the caster; a target in the cast is ignored.
    create_inferno(s.fxs, s.roll, s.caster());
    const auto m =
        playing(s.fxs, "Skill/Inferno01.bmd", placed(s.caster(), s.aim.rotation, 0.9f), 254, glm::vec3(0.8f), 0.75f, 0.5f);
    (void)spawn_fx(s.fxs, kinds::Flare{}, 15, s.caster(), {0, -1, 0}, std::nullopt, m);
}

void energy_ball(SkillCast& s) {
    const auto m = s.cast.monster;
    // An empty monster number compares unequal to 19, so a player's cast goes on to the bolt. This
    // branch must return, or the snowball would be followed by an energy bolt.
    if (m == 19) {
        const glm::vec3 p = s.caster() + s.aim.rotation * glm::vec3(0, -40, 150);
        const auto model =
            playing(s.fxs, "Skill/Snow01.bmd", placed(p, s.aim.rotation, 0.55f), std::nullopt, {0.4f, 0.48f, 0.58f}, 1.0f, 0);
        const Entity e = spawn_fx(s.fxs, kinds::Snowball{}, 20, p, s.aim.dir, s.cast.target_entity, model);
        // The entity from spawn_fx is needed here, as Fall is an extra component beside the
        // effect. Its vector is turned with the aim: 40 forward and 10 up.
        s.fxs.commands.entity(e).insert(Fall{s.aim.rotation * glm::vec3(0, -40, 10), 0});
        log::info("effects: monster {} throws a snowball", optional_text(m));
        return;
    }
    // The check for a monster number comes first, as quiet_ball needs a value. Quiet casters leave
    // before the log line too.
    if (m && (quiet_ball(*m) || dizizi_caster(s.cast))) return;
    log::info("effects: monster {} casts an energy ball", optional_text(m));
    (void)spawn_fx(s.fxs, kinds::EnergyBolt{}, 20, s.caster() + glm::vec3(0, 0, 100), s.aim.dir, s.cast.target_entity);
}

}  // namespace

// A known number answers true even when its builder made nothing, as poison does without a target.
// 3, 6, 15 and 16 have no case and answer false.
bool skills_1_to_17(SkillCast& s) {
    switch (s.cast.skill) {
        case 1: poison(s); return true;
        case 2: meteor(s); return true;
        case 4: fire_ball(s); return true;
        case 5: (void)spawn_fx(s.fxs, kinds::Flame{}, 40, area_point(s), s.aim.dir); return true;
        case 7: ice(s); return true;
        case 8: twister(s); return true;
        case 9: evil_spirit(s); return true;
        case 10: hellfire(s); return true;
        case 11: power_wave(s); return true;
        case 12: aqua_beam(s); return true;
        case 13: two_comets(s); return true;
        case 14: inferno(s); return true;
        case 17: energy_ball(s); return true;
        default: return false;
    }
}

}  // namespace effects::internal
