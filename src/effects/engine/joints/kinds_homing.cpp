// Homing joints: Seek homes on an entity while it fades in, Steer turns toward a point until a
// given life, Rise climbs and then homes (light and sound on arrival), Swoop spins up and then
// homes, braking in sharp turns, Chase follows an entity with a random offset. Each moves its
// head and lays the trail point of the head along its direction.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/joints/kinds.hpp"

namespace effects::internal {

namespace {

constexpr glm::vec3 ABOVE{0, 0, 120};  // the aim point over a homed-on body

Point ahead(const Joint& j) { return trail_point(j.head, j.dir, j.width); }

// The angle between two directions in degrees; 0 when either has no length.
float degrees_between(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (!(la > 0.0f) || !(lb > 0.0f)) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

Point step(jk::Seek& k, Joint& j, std::int32_t, JointStep& s) {
    const auto at = body_at(s, k.target);
    const glm::vec3 t = at ? *at + ABOVE : j.head;
    if (j.life >= 1) j.dir = home(j.dir, t - j.head, 10);
    j.speed += k.gain;
    j.head += j.dir * j.speed;
    // Negative while the life is above 12: the draw clamps it to nothing.
    j.colour = k.tint * std::min(float(12 - j.life) * 0.1f, 1.0f);
    return ahead(j);
}

Point step(jk::Steer& k, Joint& j, std::int32_t, JointStep&) {
    if (j.life > k.until) j.dir = home(j.dir, k.target - j.head, k.turn);
    j.head += j.dir * j.speed;
    return ahead(j);
}

Point step(jk::Rise& k, Joint& j, std::int32_t, JointStep& s) {
    glm::vec3 t = k.target;
    if (k.target_entity) {
        const auto at = body_at(s, *k.target_entity);
        t = at ? *at + ABOVE : j.head;
    }
    if (j.life > 99) {
        if (k.spread != 0) {
            const float r1 = s.roll.draw(), r2 = s.roll.draw();
            j.head.x += std::floor(5 * r1) * k.spread;
            j.head.y += std::floor(5 * r2) * k.spread;
            j.head.z += 6;
        } else {
            j.head.z += 5;
        }
        return ahead(j);
    }
    j.speed = k.spread == 0 ? std::min(j.speed + 5, 30.0f) : std::min(j.speed + 7, 40.0f);
    j.dir = home(j.dir, t - j.head, j.speed);
    j.head += j.dir * j.speed;
    if (glm::length(j.head - t) <= 35) {
        j.life = 0;
        s.out.lights.push_back({t.x, t.y, s.stamp, {0.5f, 1.0f, 0.8f}, 3.0f});
        sound_at(s, ENERGY_SOUND, t);
    }
    return ahead(j);
}

Point step(jk::Swoop& k, Joint& j, std::int32_t, JointStep& s) {
    const bool launch = j.life >= (k.bright ? 24 : 29);
    if (launch) {
        j.dir = turned_about_z(j.dir, -10);
        j.head.z += 2.5f;
    }
    if (launch && k.bright) {
        j.head += j.dir * j.speed;
    } else {
        j.speed = std::min(j.speed + 5, 30.0f);
        if (const auto at = body_at(s, k.target)) {
            const glm::vec3 d = *at + k.offset - j.head;
            j.dir = home(j.dir, d, j.speed);
            if (glm::length(d) <= 70 && j.speed >= 20 && degrees_between(j.dir, d) > 20) j.speed -= 10;
        }
        if (k.bright && j.life <= 8) j.colour = glm::vec3(j.colour.r / 1.2f);
        j.head += j.dir * j.speed;
    }
    if (k.bright) {
        s.out.lights.push_back({j.head.x, j.head.y, s.stamp, glm::vec3(1.0f), 1.0f});
    } else {
        const float a = 0.24f + 0.09f * s.roll.draw();
        s.out.lights.push_back({j.head.x, j.head.y, s.stamp, {0.4f * a, a, 0.8f * a}, 2.0f});
    }
    return ahead(j);
}

Point step(jk::Chase& k, Joint& j, std::int32_t old_life, JointStep& s) {
    if (const auto at = body_at(s, k.target)) {
        const float ox = uniform(s.roll, -70, 79), oy = uniform(s.roll, -70, 79);
        const glm::vec3 t = *at + glm::vec3(ox, oy, 50);
        j.dir = home(j.dir, t - j.head, j.speed - 20);
        if (glm::length(t - j.head) < 50) j.life = old_life - 2;
    }
    j.speed = std::min(j.speed + 1, 50.0f);
    j.head += j.dir * (j.speed - 20);
    if (j.life <= 9) j.colour /= 1.2f;
    const float size = 2 + 2 * float(j.life / 10);
    Particle flare = joint_particle("Effect/flare01.OZJ", j.head, 1);
    flare.size = size;
    flare.angle = uniform(s.roll, 0, 360);
    flare.colour = j.colour;
    s.out.particles.push_back(flare);
    Particle shiny = joint_particle("Effect/Shiny02.OZJ", j.head, 1);
    shiny.size = size / 2;
    shiny.angle = uniform(s.roll, 0, 360);
    shiny.colour = j.colour;
    s.out.particles.push_back(shiny);
    return ahead(j);
}

}  // namespace effects::internal
