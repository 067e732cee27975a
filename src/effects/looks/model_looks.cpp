// effects::model_fx: the standing looks of a few monsters and NPCs, pushed into the scene on
// every effect tick: the cannon trap's bobbing ball, the blacksmith's forge light, Charon's
// laser streaks, the shadows' bone glows and the ice monsters' light, breath and sparkles.
// Nothing is kept between runs.
#include <algorithm>
#include <cmath>

#include "effects/engine/poses.hpp"
#include "effects/engine/shapes.hpp"
#include "effects/looks/glows.hpp"
#include "effects/looks/model_looks.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

struct Body {
    Scene& scene;
    Roll& roll;
    Entity e;
    const actors::Actor& actor;
    const Transform& t;
    const assets::Animated& animated;
    std::uint32_t stamp;

    std::size_t bones() const { return animated.model ? animated.model->bones.size() : 0; }
    bool attacking() const { return animated.action == 3 || animated.action == 4; }
    // The world point of `local` in bone `bone`, posed along that bone's chain only.
    glm::vec3 at(std::size_t bone, glm::vec3 local) const {
        if (bone >= bones()) return t.translation;
        return through(t, chain_matrix(*animated.model, bone, animated.action, animated.frame), local);
    }
    void light(glm::vec3 colour, float radius) {
        scene.light(TerrainLight{t.translation.x, t.translation.y, stamp, colour, radius});
    }
};

void canon_trap(Body& b) {
    if (const auto it = b.scene.acted.find(b.e); it != b.scene.acted.end() && b.stamp - it->second < TRAP_REST) return;
    const float s = std::sin(float(b.stamp) * 0.04f * 1000.0f * 0.003f);
    const glm::vec3 p = b.t.translation;
    canon_ball(b.scene, b.roll, {p.x, p.y - 5, p.z + 80 + 5 * (s + 1)});
}

void hanzo(Body& b) {
    const float t = (std::floor(8 * b.roll.draw()) + 2) * 0.1f;
    b.light({t, 0.4f * t, 0}, 3.0f);
    if (b.stamp % 250 == 0)
        log::info("effects: Hanzo's forge lights the ground {:.1f} at {}", t, vec_text(b.t.translation));
}

void charon(Body& b) {
    if (!(b.roll.draw() < 0.033333335f)) return;
    const glm::vec3 p = b.at(20, {3.5f, -12, 10});
    const float r1 = b.roll.draw(), r2 = b.roll.draw(), r3 = b.roll.draw();
    const glm::vec3 from = p + glm::vec3(100 * r1 - 50, 100 * r2 - 50, 100 * r3 - 50);
    J j = make_joint(jk::Rise{.target = p, .spread = 0, .target_entity = std::nullopt}, "Effect/JointLaser01.OZJ", from,
                     {0, 0, 1}, 120, 20, 8);
    (void)b.scene.add_joint(j);
}

// A white sparkle on each body bone, added as the poison shadow's green glow is: drawn with the
// darkening blend, the glow's bright middle turned into a black disc, and the bones of a shadow
// standing at the foot of the view left round black blobs above the bar.
void shadow(Body& b) {
    for (std::size_t bone = 0; bone < b.bones(); ++bone) {
        if (!body_bone(*b.animated.model, bone)) continue;
        (void)b.scene.push(on_bone(b.e, bone, glm::vec3(0.0f), "Effect/Shiny02.OZJ", 2.5f, glm::vec3(1.0f)));
    }
}

void poison_shadow(Body& b) {
    constexpr glm::vec3 GREEN{0.2f, 0.7f, 0.1f};
    for (std::size_t bone = 0; bone < b.bones(); ++bone) {
        if (!body_bone(*b.animated.model, bone)) continue;
        (void)b.scene.push(on_bone(b.e, bone, glm::vec3(0.0f), "Effect/Magic_Ground2.OZJ", 0.8f, GREEN));
        if (!b.attacking() || !(b.roll.draw() < 0.25f)) continue;
        const float r1 = b.roll.draw(), r2 = b.roll.draw();
        Particle p = on_bone(b.e, bone, glm::vec3(0.0f), "Effect/Thunder01.OZJ", 0.6f + 0.6999999f * r1, GREEN, 360 * r2);
        p.life = 2;
        p.spin = 20;
        (void)b.scene.push(p);
    }
}

void ice(Body& b, const IceLook& k) {
    const float g = k.size;
    b.light({0.1f, 0.25f, 0.5f}, k.radius);
    for (int attempt = 0, n = b.attacking() ? 3 : 1; attempt < n; ++attempt) {
        if (!(b.roll.draw() < k.breath)) continue;
        const std::size_t m = k.breath_bones.size();
        const std::size_t bone = k.breath_bones[std::size_t(std::floor(b.roll.draw() * float(m))) % m];
        const glm::vec3 q = b.at(bone, glm::vec3(0.0f));
        float r[7];
        for (float& v : r) v = b.roll.draw();
        Particle p;
        p.texture = "Effect/smoke01.OZJ";
        p.life = 30;
        p.pos = q + g * glm::vec3(30 * r[0] - 15, 30 * r[1] - 15, 20 * r[2] - 10);
        p.vel = g * glm::vec3(r[3] - 0.5f, r[4] - 0.5f, -(0.8f + 0.8f * r[5]));
        p.size = g * (0.3f + 0.25f * r[6]);
        p.size_step = 0.012f * g;
        p.colour = {0.35f, 0.6f, 0.9f};
        p.fade_out = 30;
        (void)b.scene.push(p);
    }
    if (!(b.roll.draw() < (b.attacking() ? 0.5f : k.sparkle))) return;
    const std::size_t m = k.sparkle_bones.size();
    const std::size_t bone = k.sparkle_bones[std::size_t(std::floor(b.roll.draw() * float(m))) % m];
    if (bone >= b.bones()) return;  // a bone the model lacks drops the sprite
    Particle p = on_bone(b.e, bone, glm::vec3(0.0f), "Effect/Shiny01.OZJ", g, {0.6f, 0.85f, 1.0f});
    p.life = 14;
    p.size_wave = true;
    p.size_wave_amp = 0.9f;
    p.size_wave_base = 0.2f;
    p.spin = 15;
    (void)b.scene.push(p);
}

void look(Body& b) {
    switch (*b.actor.kind) {
        case CANON_TRAP: canon_trap(b); return;
        case HANZO: hanzo(b); return;
        case CHARON: charon(b); return;
        case SHADOW: shadow(b); return;
        case POISON_SHADOW: poison_shadow(b); return;
        default:
            if (const IceLook* k = ice_look(*b.actor.kind)) ice(b, *k);
            return;
    }
}

}  // namespace

const IceLook* ice_look(std::uint16_t kind) {
    for (const IceLook& k : ICE_LOOKS)
        if (k.kind == kind) return &k;
    return nullptr;
}

bool body_bone(const vorn::Bmd& model, std::size_t bone) {
    if (bone >= model.bones.size() || !model.bones[bone]) return false;
    return !((bone >= 15 && bone <= 20) || (bone >= 27 && bone <= 32));
}

void model_fx(Res<Clock> clock, Fxs fxs, ModelBodies bodies, ResMut<Roll> roll) {
    const std::uint32_t n = clock->ticks;
    if (n == 0) return;
    for (std::uint32_t tick = 0; tick < n; ++tick)
        for (auto [e, actor, t, animated, fade] : bodies) {
            if ((fade && fade->alpha < 0.01f) || !actor.kind) continue;
            Body b{fxs.scene, *roll, e, actor, t, animated, fxs.scene.tick};
            look(b);
        }
}

}  // namespace effects
