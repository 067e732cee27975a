// The particle tick: the per-field rules of a particle, step by step in their fixed order
// (the order of random draws is part of each effect's look).
#include "effects/engine/particles.hpp"

#include <algorithm>
#include <cmath>

namespace effects {

using namespace engine::ecs;

namespace {

constexpr float DEG10 = 0.17453292f;  // ten degrees in radians, the size wave's step per tick of life

float uniform(Roll& roll, float a, float b) { return a + (b - a) * roll.draw(); }

// Random kicks, the horizontal move, the wobble and the swirl; the new height.
float move(Particle& p, Roll& roll) {
    if (p.jitter > 0) {
        const float u1 = roll.draw(), u2 = roll.draw(), u3 = roll.draw();
        p.vel.x += -p.jitter + 2 * p.jitter * u1;
        p.vel.y += -p.jitter + 2 * p.jitter * u2;
        p.vel.z += -p.jitter + 2 * p.jitter * u3;
    }
    p.pos.x += p.vel.x;
    p.pos.y += p.vel.y;
    if (p.spin_jitter > 0) p.angle += std::floor(uniform(roll, 0, 1) * p.spin_jitter);
    float h = p.pos.z + p.vel.z;
    if (p.wobble) {
        const float u1 = roll.draw(), u2 = roll.draw(), u3 = roll.draw();
        p.pos.x += (-p.wobble_xy + 2 * p.wobble_xy * u1) * p.size;
        p.pos.y += (-p.wobble_xy + 2 * p.wobble_xy * u2) * p.size;
        h += p.size * p.wobble_z * std::floor(u3 * 20 + 10);
    }
    if (p.swirl) {
        const float a = (p.swirl_phase + float(p.life)) * 0.1f, b = (p.swirl_phase + float(p.life) + 1) * 0.1f;
        p.pos.x += (std::sin(a) - std::sin(b)) * 40;
        p.pos.y += (std::cos(b) - std::cos(a)) * 40;
    }
    return h;
}

// The rise (or the float of a floating particle) and the bounce on the ground.
void rise(Particle& p, float h, const vorn::Terrain& terrain) {
    const float r = p.float_up ? (p.age < 151 ? 1.0f : -0.5f) : p.rise;
    p.pos.z = h + r;
    p.rise = r + p.rise_accel;
    if (!p.bounce || p.anchor) return;
    const float ground = terrain.height_at(p.pos.x, p.pos.y);
    if (p.pos.z < ground) {
        p.pos.z = ground;
        p.rise *= -0.6f;
        p.life -= 4;
    }
}

// The built-in patterns.
void pattern(Particle& p, std::int32_t age_before) {
    if (p.pattern == 1) {
        p.size = std::sin(float(p.life) * DEG10) * 3 + 2;
        p.colour = glm::vec3(float(p.life) / 5);
    } else if (p.pattern == 2) {
        const float deg = std::min(3.0f * float(age_before) * float(p.age), 90.0f);
        p.size = std::sin(deg * 0.017453292f) * 3 + 1.5f;
        if (p.age >= 11) p.colour *= 0.5f;
    }
}

}  // namespace

void tick_particle(Particle& p, const vorn::Terrain& terrain, Roll& roll) {
    const std::int32_t age_before = p.age;
    p.age += 1;
    p.life -= 1;
    const float h = move(p, roll);
    p.colour *= p.colour_decay;
    p.vel = (p.vel + p.accel) * p.damping;
    rise(p, h, terrain);
    p.size = p.size * p.size_decay + p.size_step;
    p.angle += p.spin;
    pattern(p, age_before);
    if (p.size_wave) p.size = p.size_wave_base + p.size_wave_amp * std::sin(float(p.life) * DEG10);
}

void tick_particles(Scene& scene, std::uint32_t ticks, const vorn::Terrain& terrain, Roll& roll) {
    for (std::uint32_t i = 0; i < ticks; ++i) {
        for (Particle& p : scene.particles) tick_particle(p, terrain, roll);
        std::erase_if(scene.particles, [](const Particle& p) { return p.drawn && (p.size <= 0 || p.life < 1); });
    }
}

void particle_ticks(Res<Clock> clock, Res<world::Map> map, ResMut<Scene> scene, ResMut<Roll> roll) {
    if (clock->ticks == 0) return;
    tick_particles(*scene, clock->ticks, map->terrain, *roll);
}

}  // namespace effects
