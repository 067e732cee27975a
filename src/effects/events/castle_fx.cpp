// The Zeruz Ozedar smoke, thunder and spirits. Every random value is one draw of the shared
// effect roll, in the order named, also when the scene is full and the particle is dropped.
#include "effects/events/castle_fx.hpp"

#include <fmt/format.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/records.hpp"
#include "effects/engine/scene.hpp"
#include "engine/log/log.hpp"
#include "vorn/terrain.hpp"
#include "worlds/worlds.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Counts 0, 25, 50 and so on reach the log, so the first strike and the first spirit are both
// logged.
constexpr std::uint32_t LOG_EVERY = 25;

// Borrows the system's parameters for one run; it must not be kept beyond it.
struct Run {
    Fxs& fxs;
    Roll& roll;
    float r() { return roll.draw(); }
};

void puff(Run& run, Quake& quake, const CastleSmoke& s) {
    // Named variables fix the order of the draws. Note that the first one sets the size, not x.
    const float r0 = run.r(), r1 = run.r(), r2 = run.r();
    const float x = s.at.x + 16 * r1 - 8, y = s.at.y + 16 * r2 - 8;
    const float g = run.fxs.map.terrain.height_at(x, y);
    // From 0.48 to 0.96. The puff's centre is then lifted by 32 times this, about 15 to 31 above
    // the ground.
    const float size = 1.5f * (0.32f * r0 + 0.32f);
    Particle p;
    p.texture = "Effect/smoke05.OZT";
    p.life = 32;
    p.pos = {x, y, g + 32 * size};
    p.rise = 2.56f;
    p.size = size;
    p.size_step = 0.08f;
    p.fade_out = 32;
    p.blend = Blend::Alpha;
    (void)run.fxs.scene.push(p);
    // The first draw is made only for smoke that asks for a shake, the second only when the shake
    // happens. The tilt lies between -0.1 and -0.3 degrees.
    if (s.shake && run.r() < 0.2f) quake.degrees = -(0.2f * run.r() + 0.1f);
}

// Takes bone 1 from the model's resting pose. If the model or the bone is not there, the identity
// is returned; its translation is zero, so the lightning would strike the pillar's origin.
glm::mat4 pillar_bone(Fxs& fxs) {
    const std::string path = fmt::format("Object{}/Object{:02}.bmd", 19, 4);
    if (const auto bmd = fxs.loader.bmd(path); bmd && *bmd) {
        const auto pose = (*bmd)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
        if (pose.size() >= 2) return pose[1];
    }
    return glm::mat4(1.0f);
}

// With no pillar in reach it returns before its first draw, so the roll does not advance.
void thunder(Run& run, Castle& c, std::span<const glm::vec3> tops, engine::ecs::MessageWriter<audio::Sfx>& sounds) {
    if (tops.empty()) return;
    const auto n = tops.size();
    // The remainder keeps the index in range even for a draw of exactly 1: with 4 tops, floor(4)
    // becomes 0 instead of passing the end.
    const glm::vec3 q = tops[std::size_t(std::floor(run.r() * float(n))) % n];
    const float ra = run.r(), rb = run.r(), rc = run.r();
    // The bolt starts 800 above the top, up to 5 aside in x and y, and heads down to the exact
    // point.
    J bolt = make_joint(jk::Strike{q, {0, 0, -16}, {10, 10, 0}, {10, 10, 0}}, "Effect/JointThunder01.OZJ",
                        {q.x + 10 * ra - 5, q.y + 10 * rb - 5, q.z + 800}, {0, 0, -1}, 20, std::floor(10 * rc + 60), 50);
    bolt.fade = Fade{4, 1.2f};
    bolt.scroll = true;
    (void)run.fxs.scene.add_joint(bolt);
    for (int i = 0; i < 2; ++i) {
        Particle p;
        p.texture = "Effect/Shiny02.OZJ";
        p.life = 20;
        p.pos = q;
        p.size = 1.5f;
        p.angle = 360 * run.r();
        p.spin = 20;
        p.colour = {0.5f, 0.6f, 1.0f};
        p.fade_out = 4;
        (void)run.fxs.scene.push(p);
    }
    sounds.write(audio::Sfx{run.r() < 0.5f ? "Sound/eElec1.wav" : "Sound/eElec2.wav"});
    if (c.strikes++ % LOG_EVERY == 0)
        engine::log::info("effects: zeruz ozedar thunder on a pillar at [{}, {}, {}]", q.x, q.y, q.z);
}

// Starts up to 400 from the hero along x and y and 150 below him, heading straight up.
void spirit(Run& run, Castle& c, glm::vec3 hero) {
    const float rx = run.r(), ry = run.r();
    const glm::vec3 v{hero.x + 800 * rx - 400, hero.y + 800 * ry - 400, hero.z - 150};
    const float rw = run.r();
    J j = make_joint(jk::Straight{}, "Effect/JointSpirit02.OZJ", v, {0, 0, 1}, 20, 10 * rw + 50, 15);
    j.fade = Fade{10, 1.15f};
    j.speed = 10;
    j.accel = 1.0f;
    (void)run.fxs.scene.add_joint(j);
    if (c.spirits++ % LOG_EVERY == 0) engine::log::info("effects: zeruz ozedar spirit rises at [{}, {}, {}]", v.x, v.y, v.z);
}

}  // namespace

std::vector<glm::vec3> pillar_tops(std::span<const Pillar> pillars, const glm::mat4& bone, glm::vec3 hero) {
    std::vector<glm::vec3> out;
    // Column 3 of the matrix holds its translation.
    const glm::vec3 local(bone[3]);
    for (const Pillar& p : pillars) {
        if (p.hidden) continue;
        // Distance is measured in the ground plane, so height does not matter; a pillar exactly at
        // the reach is left out.
        if (glm::length(glm::vec2(p.at.translation) - glm::vec2(hero)) >= PILLAR_REACH) continue;
        // Scale first, then rotation, then translation; another order would move the top off a
        // turned or scaled pillar.
        out.push_back(p.at.translation + p.at.rotation * (p.at.scale * local));
    }
    return out;
}

std::uint8_t hero_attr(const world::Map& map, glm::vec3 hero) {
    const float fx = std::floor(hero.x / 100), fy = std::floor(hero.y / 100);
    // Written as a negated test so that a NaN position also gives 0.
    if (!(fx >= 0 && fy >= 0 && fx <= 255 && fy <= 255)) return 0;
    // Cells are 100 units wide and stored in rows of 256: a hero at (250, 1230) stands in cell (2,
    // 12), index 3074.
    const std::size_t i = std::size_t(fx) + 256 * std::size_t(fy);
    return i < map.terrain.attr.size() ? map.terrain.attr[i] : 0;
}

void castle_fx(Res<Clock> clock, Fxs fxs, Query<const Transform, With<player::Player>> heroes, MapObjects objects,
               MessageReader<CastleSmoke> smoke, ResMut<Quake> quake, MessageWriter<audio::Sfx> sounds, ResMut<Roll> roll,
               Local<Castle> state) {
    const Transform* hero = heroes.try_single();
    if (!hero) return;
    Run run{fxs, *roll};
    // Puffs are made before the map test below, so smoke works on maps without the castle's
    // weather.
    for (const CastleSmoke& s : smoke.read()) puff(run, *quake, s);
    // The map groups of the event maps hold Zeruz Ozedar's 53 as well as 18 to 23.
    if (!worlds::is_event_map(fxs.map.number)) return;
    Castle& c = *state;
    if (!c.pillar_bone) c.pillar_bone = pillar_bone(fxs);
    const glm::vec3 h = hero->translation;
    const std::uint8_t attr = hero_attr(fxs.map, h);
    std::vector<Pillar> pillars;
    // Chances are rolled per effect tick, not per frame, so the rate does not depend on the frame
    // rate.
    for (std::uint32_t t = 0; t < clock->ticks; ++t) {
        if (run.r() < 0.1f) {
            // Pillars are gathered only once a strike is due, and later ticks of the same run
            // reuse them.
            if (pillars.empty())
                for (auto [object, at, visibility] : objects)
                    if (object.type == PILLAR_TYPE) pillars.push_back({at, visibility == engine::render::Visibility::Hidden});
            thunder(run, c, pillar_tops(pillars, *c.pillar_bone, h), sounds);
        }
        // Where bit 1 of the cell's attribute is set, the test stops before the draw and no spirit
        // rises.
        if (!(attr & 1) && run.r() < 0.1f) spirit(run, c, h);
    }
}

}  // namespace effects
