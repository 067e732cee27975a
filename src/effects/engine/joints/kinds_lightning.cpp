// Lightning joints: Bolt lays a jagged path to its target once, Crackle re-lays it every tick,
// Strike re-lays a path along a step vector that ends on a point, Orbit circles a centre and
// sheds fire and small bolts. Also the helpers every joint kind shares.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/joints/kinds.hpp"

namespace effects::internal {

namespace {

constexpr glm::vec3 X{1, 0, 0}, Z{0, 0, 1};
constexpr float DEG = 0.017453292f;

// Joint defaults of a small lightning bolt (a branch, or the bolts an orbit sheds).
J small_bolt(glm::vec3 from, glm::vec3 target, glm::vec3 dir, float width, float jitter, std::uint64_t points,
             glm::vec3 colour, std::int32_t life, float speed) {
    J b = make_joint(jk::Bolt{target, jitter, 50.0f, std::nullopt}, "Effect/JointThunder01.OZJ", from, dir, life, width,
                     points);
    b.colour = colour;
    b.speed = speed;
    b.scroll = true;
    return b;
}

// One step of a Bolt or Crackle path from (p, d): steer, deflect, lay the point (at the front
// of the new trail), light the ground under a glowing bolt, and move on.
void path_step(Joint& j, glm::vec3 target, float turn, float jitter, const std::optional<glm::vec3>& glow,
               glm::vec3& p, glm::vec3& d, JointStep& s) {
    d = home(d, target - p, turn);
    d = effects::jitter(s.roll, d, jitter);
    j.trail.push_front(trail_point(p, d, j.width));
    if (glow) {
        const float r = s.roll.draw();
        s.out.lights.push_back({p.x, p.y, s.stamp, *glow * (0.16f + 0.12f * r), 2.0f});
    }
    p += d * j.speed;
}

// The sparks, smoke and rare branch at the end of a glowing bolt that arrived.
void bolt_sparks(const jk::Bolt& k, const Joint& j, glm::vec3 p, JointStep& s) {
    Particle thunder = joint_particle("Effect/Thunder01.OZJ", p, 2);
    thunder.size = uniform(s.roll, 0.6f, 1.3f);
    thunder.angle = uniform(s.roll, 0.0f, 360.0f);
    thunder.spin = 20;
    s.out.particles.push_back(thunder);
    if (s.roll.draw() < 0.125f) {
        Particle smoke = joint_particle("Effect/smoke01.OZJ", p, 16);
        smoke.rise = 1.0f;
        smoke.size = uniform(s.roll, 0.48f, 0.79f);
        smoke.size_step = 0.05f;
        smoke.fade_out = 8;
        s.out.particles.push_back(smoke);
    }
    if (s.roll.draw() < 0.03125f) {
        const float w = 6 + 8 * s.roll.draw();
        glm::vec3 from = k.target;
        from.x += uniform(s.roll, -50, 50);
        from.y += uniform(s.roll, -50, 50);
        from.z += uniform(s.roll, -60, 60);
        const glm::vec3 dir = effects::jitter(s.roll, normalize_or(k.target - from, Z), 128);
        s.out.joints.push_back(small_bolt(from, k.target, dir, w, 512 / w, 50, j.colour, 2, 50));
    }
}

// Three draws in order x, y, z: each component U(-r, r).
glm::vec3 spread_of(Roll& roll, glm::vec3 r) {
    const float x = uniform(roll, -r.x, r.x);
    const float y = uniform(roll, -r.y, r.y);
    const float z = uniform(roll, -r.z, r.z);
    return {x, y, z};
}

}  // namespace

// [SECTION] Helpers of every kind

Particle joint_particle(std::string_view texture, glm::vec3 at, std::int32_t life) {
    Particle p;
    p.texture = texture;
    p.pos = at;
    p.life = life;
    return p;
}

std::optional<glm::vec3> body_at(const JointStep& s, engine::ecs::Entity e) {
    if (const engine::render::Transform* t = s.bodies.try_get(e)) return t->translation;
    return std::nullopt;
}

float ground_at(const JointStep& s, float x, float y) { return s.map ? s.map->terrain.height_at(x, y) : 0.0f; }

void sound_at(JointStep& s, std::string_view path, glm::vec3 at) {
    if (s.sounds) s.sounds->write(audio::SfxAt{path, at});
}

float uniform(Roll& roll, float a, float b) { return a + (b - a) * roll.draw(); }

glm::vec3 turned_about_z(glm::vec3 v, float degrees) {
    const float a = degrees * DEG, c = std::cos(a), sn = std::sin(a);
    return {v.x * c - v.y * sn, v.x * sn + v.y * c, v.z};
}

// [SECTION] Bolt and Crackle

Point step(jk::Bolt& k, Joint& j, std::int32_t, JointStep& s) {
    if (!j.trail.empty()) return std::nullopt;
    glm::vec3 p = j.head, d = j.dir;
    bool arrived = false;
    for (std::uint64_t n = 0; n < j.max_points; ++n) {
        if (glm::length(k.target - p) < j.speed * 1.5f) {
            arrived = true;
            break;
        }
        path_step(j, k.target, k.turn, k.jitter, k.glow, p, d, s);
    }
    j.trail.push_front(trail_point(p, d, j.width));
    if (arrived && k.glow) bolt_sparks(k, j, p, s);
    return std::nullopt;
}

Point step(jk::Crackle& k, Joint& j, std::int32_t, JointStep& s) {
    j.trail.clear();
    glm::vec3 p = j.head, d = j.dir;
    for (std::uint64_t n = 0; n < j.max_points; ++n) path_step(j, k.target, k.turn, k.jitter, std::nullopt, p, d, s);
    return std::nullopt;
}

// [SECTION] Strike

Point step(jk::Strike& k, Joint& j, std::int32_t, JointStep& s) {
    const glm::vec3 n = normalize_or(k.step, glm::vec3(0, 0, -1));
    const glm::vec3 across = normalize_or(glm::cross(n, Z), X);
    const glm::vec3 side = across * (j.width * 0.5f);
    const glm::vec3 up = normalize_or(glm::cross(across, n), Z) * (j.width * 0.5f);
    j.trail.clear();
    glm::vec3 p = j.head;
    // Creators give at least 5 points; fewer lay only the closing part.
    const std::uint64_t main = std::max<std::uint64_t>(j.max_points, 5) - 5;
    for (std::uint64_t i = 0; i < main; ++i) {
        p += k.step + spread_of(s.roll, k.spread);
        j.trail.push_front({p, side, up});
    }
    const glm::vec3 e = (k.end - p) * 0.2f;
    for (int i = 0; i < 4; ++i) {
        p += e + spread_of(s.roll, k.end_spread);
        j.trail.push_front({p, side, up});
    }
    j.trail.push_front({k.end, side, up});
    return std::nullopt;
}

// [SECTION] Orbit

Point step(jk::Orbit& k, Joint& j, std::int32_t, JointStep& s) {
    for (int n = 0; n < 8 && j.trail.size() < j.max_points; ++n) {
        const float a = k.angle * DEG;
        const glm::vec3 v{std::sin(a), -std::cos(a), 0.0f};
        const glm::vec3 old = j.head;
        j.head = k.centre + v * k.radius;
        j.trail.push_front({j.head, v * (j.width * 0.5f), glm::vec3(0.0f)});
        if (s.roll.draw() < 0.5f) {
            const float r2 = s.roll.draw(), r3 = s.roll.draw();
            Particle fire = joint_particle("Effect/Fire01.OZJ", j.head, 24);
            fire.sheet = std::pair{4u, 1u};
            fire.sheet_start = 23;
            fire.sheet_ticks = 6;
            fire.rise_accel = 0.04f;
            fire.size = 1.28f + 0.63f * r2;
            fire.size_step = -0.04f;
            fire.angle = 360 * r3;
            fire.spin = 5;
            s.out.particles.push_back(fire);
        }
        if (j.trail.size() >= 2) {
            const float r4 = s.roll.draw(), r5 = s.roll.draw();
            const glm::vec3 dir = normalize_or(j.head - old, Z);
            for (const float w : {5 + 9 * r4, 4 + 7 * r5})
                s.out.joints.push_back(small_bolt(old, j.head, dir, w, 30, 10, {0.5f, 0.5f, 1.0f}, 5, 25));
        }
        k.angle += k.step;
    }
    j.colour = glm::vec3(j.life >= 10 ? float(j.life) / 30.0f : j.colour.r / 1.5f);
    return std::nullopt;
}

}  // namespace effects::internal
