// The cast effects of skills 26 to 50: the summoning rings, the falling stars, the blizzard,
// the nova's release, the knights' whirls and strikes, the spokes of skill 48 and the sparks of
// skill 49. Skills 19 to 23 show only the burst every weapon skill shares.
#include <cmath>

#include <fmt/format.h>

#include "effects/engine/joints/joints.hpp"
#include "effects/engine/skills/skill_fx.hpp"
#include "engine/log/log.hpp"

namespace effects::internal {

namespace log = engine::log;

using engine::ecs::Entity;

namespace {

// Used for log lines only; an empty hand reads as None.
std::string item_text(const std::optional<net::Worn>& item) {
    return item ? fmt::format("Some(group {} index {})", item->group, item->index) : "None";
}

// The ring stands at the target's position, or at the caster's when the cast has no target. The
// target entity is passed along as it is and may be absent too.
void ring_on_target(SkillCast& s, glm::vec3 colour) {
    (void)spawn_fx(s.fxs, kinds::SummonCircle{colour}, 20, s.cast.target.value_or(s.caster()), s.aim.dir,
                   s.cast.target_entity);
}

void ring_on_caster(SkillCast& s, glm::vec3 colour) {
    (void)spawn_fx(s.fxs, kinds::SummonCircle{colour}, 20, s.caster(), s.aim.dir, s.cast.caster);
}

// Drops ten pieces of ice round the target, or round the caster without one. Each piece draws in a
// fixed order (x, y, height, life, speed); moving a line would change what the shared roll gives
// to everything after it.
void blizzard(SkillCast& s) {
    const glm::vec3 point = s.cast.target.value_or(s.caster());
    const float g = ground(s.fxs, point.x, point.y);
    for (int j = 0; j < 10; ++j) {
        glm::vec3 p;
        p.x = point.x + 300 * s.roll.draw() - 50;
        p.y = point.y + 300 * s.roll.draw() - 150;
        // Later pieces can start higher, which spreads their landings: with draws from 0 to 1,
        // piece 0 starts 600 above the ground and piece 9 anywhere from 600 to 1050.
        p.z = g + 600 + 50 * s.roll.draw() * float(j);
        const auto m = still(s.fxs, "Skill/blizzard.bmd", placed(p, glm::quat(1, 0, 0, 0), 0.5f), 254, 0);
        const auto life = std::int32_t(15 * s.roll.draw() + 15);
        const Entity e = spawn_fx(s.fxs, kinds::FallingIce{0.0f}, life, p, s.aim.dir, std::nullopt, m);
        // The fall goes on the effect entity, not on its model, and points straight down at 30 to
        // 60.
        s.fxs.commands.entity(e).insert(Fall{{0, 0, -(30 * s.roll.draw() + 30)}, 0});
    }
}

// Makes five whirls, with lives of 25 to 29. With an empty right hand they are still made, without
// a model and with the reach of 150.
void twisting_slash(SkillCast& s) {
    const auto item = right_hand(s.cast.look);
    const float reach = item && item->group == 3 ? 180 : 150;
    log::info("effects: twisting slash whirls {} at {}", item_text(item), reach);
    // Converted to degrees: an aim of (0, -1) gives -90.
    const float yaw = std::atan2(s.aim.dir.y, s.aim.dir.x) * 57.29578f;
    // One entry per whirl, so the loop below must not run past five.
    constexpr float OPACITY[] = {1.0f, 1.0f, 0.6f, 0.5f, 0.4f};
    for (int l = 0; l < 5; ++l) {
        std::optional<Entity> model;
        if (item) {
            engine::render::Transform t = engine::render::Transform::from_translation(s.caster());
            // At zero scale the weapon stays unseen until its size is set.
            t.scale = glm::vec3(0);
            model = s.fxs.weapon(*item, t, OPACITY[l]);
        }
        (void)spawn_fx(s.fxs, kinds::TwistingSlash{l, yaw, reach}, 25 + l, s.caster(), s.aim.dir, s.cast.caster, model);
    }
}

// Each of the 36 passes adds one spoke and one flare; steps of 10 degrees close the full circle.
// The base direction is a unit vector that dips 10 degrees below level (sine 0.1736).
void spokes(SkillCast& s) {
    const glm::vec3 c = s.caster();
    for (int m = 0; m < 36; ++m) {
        J spoke = make_joint(jk::Straight{}, "Effect/JointSpirit01.OZJ", c + glm::vec3(0, 0, 100),
                             turned({0, -0.9848f, -0.1736f}, 10.0f * float(m)), 20, 60, 3);
        spoke.fade = Fade{10, 1.2f};
        spoke.head_glow = Glow::Growing;
        spoke.head_colour = {1.0f, 0.5f, 0.1f};
        spoke.head_scale = 4.0f;
        spoke.colour = glm::vec3(0.5f);
        spoke.speed = 50;
        spoke.accel = 5;
        (void)s.fxs.scene.add_joint(spoke);
        // Two declarators in one statement run in order, so x takes its draw before y.
        const float x = 200 * s.roll.draw() - 100, y = 200 * s.roll.draw() - 100;
        const auto life = std::int32_t(49 * s.roll.draw() + 25) - 1;
        J flare = make_joint(jk::Column{25}, "Effect/Flare.OZJ", {c.x + x, c.y + y, c.z - 100}, {0, 0, 1}, life, 40, 20);
        flare.speed = 19 * s.roll.draw() + 35;
        (void)s.fxs.scene.add_joint(flare);
    }
    // Two glyphs at the same point, one at height 0 and one at 200, each with its own draw.
    for (float height : {0.0f, 200.0f})
        (void)spawn_fx(s.fxs, kinds::GroundGlyph{2 * s.roll.draw() + 2, height}, 40, c, s.aim.dir);
}

void sparks(SkillCast& s) {
    const glm::vec3 c = s.caster(), d = s.aim.dir;
    (void)spawn_fx(s.fxs, kinds::FireRunner{}, 10, c + 20.0f * d + glm::vec3(0, 0, 50), d);
    // The level aim turned by a quarter. It has unit length because the aim is level and
    // normalised, as the rotation below needs of its axis.
    const glm::vec3 across{-d.y, d.x, 0};
    for (int i = 0; i < 40; ++i) {
        // Sparks alternate between two sides of the aim: even ones sit at -20 and 80 high, odd
        // ones at 30 and 90 high.
        const float o = i % 2 == 0 ? -20 : 30;
        const glm::vec3 head{c.x + 20 * d.x - d.y * o, c.y + 20 * d.y + d.x * o, c.z + 60 + std::abs(o)};
        // Turned downward about the axis across the line of fire.
        const float tilt = (19 * s.roll.draw() + 5) * 0.017453292f;
        // With an aim of (1, 0, 0) the axis is (0, 1, 0), and 5 to 24 degrees take z to between
        // -0.09 and -0.41.
        const glm::vec3 down = glm::angleAxis(tilt, across) * d;
        const auto life = std::int32_t(3 * s.roll.draw() + 4);
        const glm::vec3 way = jitter(s.roll, down, 10);
        J j = make_joint(jk::Straight{}, "Effect/Spark01.OZJ", head, way, life, 2, 2);
        j.fade = Fade{99, 1.4f};
        j.speed = 19 * s.roll.draw() + 16;
        j.accel = 0.3f;
        (void)s.fxs.scene.add_joint(j);
    }
}

}  // namespace

// True means the number has a branch here, even if it only logs, as 50 does. Numbers 18 to 25 and
// 44 to 46 end in the default and return false.
bool skills_19_to_50(SkillCast& s) {
    const std::uint16_t n = s.cast.skill;
    if (n >= 30 && n <= 36) {
        ring_on_caster(s, {1.0f, 0.6f, 0.4f});
        return true;
    }
    switch (n) {
        case 26: ring_on_target(s, {0.4f, 0.6f, 1.0f}); return true;
        case 27: ring_on_target(s, {0.4f, 1.0f, 0.6f}); return true;
        case 28: ring_on_target(s, {1.0f, 0.6f, 0.4f}); return true;
        case 29: ring_on_caster(s, {0.8f, 0.15f, 0.5f}); return true;
        case 37: {
            ring_on_caster(s, {0.4f, 0.7f, 1.0f});
            const glm::vec3 c = s.caster();
            log::info("ice_elemental: summoned, the ice-blue circle at ({:.0f}, {:.0f}, {:.0f})", c.x, c.y, c.z);
            return true;
        }
        case 38: {
            // For 38 and 39 the target already holds the ground spot if the cast has one, because
            // spawn copies it over before it takes the aim.
            const glm::vec3 p = s.cast.target.value_or(s.caster());
            for (int i = 0; i < 2; ++i) decay_star(s.fxs, s.roll, {0.1f, 1.0f, 0.0f}, p.x, p.y);
            return true;
        }
        case 39: blizzard(s); return true;
        case 40:
            (void)spawn_fx(s.fxs, kinds::SpiritBurst{s.novas}, 45, s.caster(), s.aim.dir);
            s.sounds.write(audio::SfxAt{"Sound/eHellFire2_2.wav", s.caster()});
            return true;
        case 41: twisting_slash(s); return true;
        case 42: {
            const auto item = right_hand(s.cast.look);
            log::info("effects: rageful blow throws {}", item_text(item));
            (void)fury_strike(s.fxs, s.caster(), s.aim.dir, item);
            return true;
        }
        case 43:
            (void)spawn_fx(s.fxs, kinds::ConvergingLances{s.cast.target_entity}, 12, s.caster(), s.aim.dir, s.cast.caster);
            return true;
        case 47: (void)spawn_fx(s.fxs, kinds::SpearVolley{}, 13, s.caster(), s.aim.dir, s.cast.caster); return true;
        case 48: spokes(s); return true;
        case 49: sparks(s); return true;
        case 50: log::info("effects: boss skill of monster {}", optional_text(s.cast.monster)); return true;
        default: return false;
    }
}

}  // namespace effects::internal
