// The asked-for map effects: each message becomes its effect entity, cracks, particle or ribbons.
#include "effects/events/spawners.hpp"

#include <cmath>

#include "effects/engine/fx.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"

namespace effects {

using engine::ecs::MessageReader;
using engine::ecs::Query;
using engine::ecs::ResMut;
using engine::render::Transform;

namespace {

constexpr float RAD = 0.017453292f;

// The two cracks a medal leaves, deeper one first.
struct MedalCrack {
    std::string_view model;
    bool glow;
    float factor;
    std::int32_t sink_below;
};
constexpr MedalCrack MEDAL_CRACKS[] = {
    {"Skill/EarthQuake06.bmd", false, 10.0f, 13},
    {"Skill/EarthQuake04.bmd", true, 3.0f, 10},
};

}  // namespace

// The two ribbons share one heading and one start and differ only in width. A draw of 0.6 gives
// floor(2.4) = 2, so a heading of 180 degrees.
std::array<J, 2> spirit_pair(Roll& roll, engine::ecs::Entity of, glm::vec3 at) {
    const float h = 90 * std::floor(4 * roll.draw());
    const glm::vec3 start = at + glm::vec3(0, 0, 100);
    const auto one = [&](float width) {
        const jk::Spirit spirit{.pos = start, .yaw = h, .caster_pos = at, .caster = of};
        J j = make_joint(spirit, "Effect/JointSpirit01.OZJ", start, heading_dir(h), 49, width, 6);
        j.speed = 70;
        j.blend = Blend(1);
        return j;
    };
    return {one(80), one(20)};
}

// Heading 0 points along -y and heading 90 along +x; the result has length 1 and no height.
glm::vec3 heading_dir(float degrees) { return {std::sin(degrees * RAD), -std::cos(degrees * RAD), 0.0f}; }

Particle mist_puff(Roll& roll, const Mist& m) {
    // The draws are taken up front in index order, so reordering the lines below cannot change
    // which draw feeds which property.
    float r[7];
    for (float& v : r) v = roll.draw();
    Particle p;
    p.texture = "Effect/clouds.OZJ";
    p.life = 300;
    // Draws of 0.5 leave the puff centred and 11 below the asked height; a draw of 0.9 for x or y
    // shifts it by 200.
    p.pos = {m.at.x + std::floor(500 * r[0] - 250), m.at.y + std::floor(500 * r[1] - 250), m.at.z - std::floor(20 * r[2] + 1)};
    // For draws from 0 to 1 the size of the spin lies between 0.32 and 0.56; r[4] then picks its
    // direction.
    const float spin = 0.8f * (0.3f * r[3] + 0.4f);
    p.spin = r[4] < 0.5f ? spin : -spin;
    p.size = 1.8f + 0.2f * r[5];
    p.angle = 360 * r[6];
    p.colour = m.colour;
    p.float_up = true;
    return p;
}

J flare_ribbon(Roll& roll, glm::vec3 at) {
    const float r1 = roll.draw(), r2 = roll.draw();
    // Draws from 0 to 1 spread the phase over -150 to 150 and the rise below over 1 to 5.
    jk::Spiral s{.centre = at, .radius = 40, .phase = 300 * r1 - 150, .phase_rate = 1.0f, .spin = -1.0f};
    s.rise = 4 * r2 + 1;
    s.scale_rate = -0.002f;
    J j = make_joint(s, "Effect/Flare.OZJ", {0, 0, 0}, {0, 0, 1}, 60, 10, 0);
    j.head_texture = "Effect/Flare.OZJ";
    j.head_glow = Glow::Plain;
    j.head_colour = glm::vec3(1.0f);
    j.head_scale = 0.19f;
    return j;
}

void map_flames(Fxs fxs, MessageReader<MapFlame> flames) {
    for (const MapFlame& f : flames.read()) (void)spawn_fx(fxs, kinds::Flame{}, 40, f.at, heading_dir(f.degrees));
}

void medals(Fxs fxs, MessageReader<MedalLands> landed) {
    for (const MedalLands& m : landed.read()) {
        // The terrain gives the height, since the message is read only for x and y; both cracks
        // start from this one point, 3 above the ground.
        const glm::vec3 at{m.x, m.y, fxs.map.terrain.height_at(m.x, m.y) + 3};
        for (const MedalCrack& c : MEDAL_CRACKS) {
            kinds::SinkingCrack k;
            k.fade_div = c.factor;
            k.sink_below = c.sink_below;
            (void)crack(fxs, c.model, at, c.glow, k, 35, 0, 0.55f);
        }
        engine::log::debug("effects: medal lands at ({:.1f}, {:.1f})", m.x, m.y);
    }
}

void mists(Fxs fxs, ResMut<Roll> roll, MessageReader<Mist> puffs) {
    for (const Mist& m : puffs.read()) (void)fxs.scene.push(mist_puff(*roll, m));
}

void flares(Fxs fxs, ResMut<Roll> roll, MessageReader<Flare> asked) {
    for (const Flare& f : asked.read()) (void)fxs.scene.add_joint(flare_ribbon(*roll, f.at));
}

void persona_spirits(Fxs fxs, ResMut<Roll> roll, MessageReader<PersonaSpirits> asked, Query<const Transform> bodies) {
    for (const PersonaSpirits& s : asked.read()) {
        // A character without a transform is skipped before any draw, so it leaves the roll
        // untouched.
        const Transform* t = bodies.try_get(s.of);
        if (!t) continue;
        // Each pair draws its own quarter heading, so the two pairs may land on the same one.
        for (int pair = 0; pair < 2; ++pair)
            for (const J& j : spirit_pair(*roll, s.of, t->translation)) (void)fxs.scene.add_joint(j);
    }
}

}  // namespace effects
