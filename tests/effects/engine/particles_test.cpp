// The particle tick: one field's rule at a time, the patterns, the ground bounce (inside and
// beyond the map), the order of random draws, and the removal that waits for the draw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "effects/engine/particles.hpp"

namespace {

using namespace effects;

// A flat terrain. Tests that have nothing to do with landing put it at -1000, far below their
// particles.
vorn::Terrain ground(float h) {
    vorn::Terrain t;
    t.height.assign(vorn::CELLS, h);
    return t;
}

TEST(ParticleTick, EachFieldsRule) {
    struct Row {
        const char* what;
        std::function<void(Particle&)> set;
        std::function<void(const Particle&)> check;
    };
    // Each row sets only the fields of one rule on a fresh particle and looks at it after a single
    // tick. The values are chosen so that swapping two steps changes the result: size 2 x 0.5 + 3
    // is 4, while stepping first would give 2.5.
    const Row rows[] = {
        {"velocity moves, then takes accel and damping",
         [](Particle& p) { p.vel = {2, 3, 4}, p.accel = {1, 1, 1}, p.damping = 0.5f; },
         [](const Particle& p) {
             // The move uses the velocity from before the tick. Only then is it changed,
             // acceleration first: (2 + 1) x 0.5 = 1.5, where damping first would give 2.
             EXPECT_EQ(p.pos, glm::vec3(2, 3, 4));
             EXPECT_EQ(p.vel, glm::vec3(1.5f, 2, 2.5f));
         }},
        {"rise lifts, then gravity changes it", [](Particle& p) { p.rise = 5, p.rise_accel = -2; },
         [](const Particle& p) {
             // Lifted by the old rise of 5, not by the new 3.
             EXPECT_EQ(p.pos.z, 5.0f);
             EXPECT_EQ(p.rise, 3.0f);
         }},
        {"size factor before size step", [](Particle& p) { p.size = 2, p.size_decay = 0.5f, p.size_step = 3; },
         [](const Particle& p) { EXPECT_EQ(p.size, 4.0f); }},
        {"colour decay and spin", [](Particle& p) { p.colour = glm::vec3(1), p.colour_decay = 0.5f, p.spin = 7; },
         [](const Particle& p) {
             EXPECT_EQ(p.colour, glm::vec3(0.5f));
             EXPECT_EQ(p.angle, 7.0f);
         }},
        {"a floating particle rises 1 whatever its gravity", [](Particle& p) { p.float_up = true, p.rise_accel = 3; },
         [](const Particle& p) { EXPECT_EQ(p.pos.z, 1.0f); }},
        {"an old floating particle sinks", [](Particle& p) { p.float_up = true, p.age = 150; },
         [](const Particle& p) { EXPECT_EQ(p.pos.z, -0.5f); }},
        {"pattern 1 from life", [](Particle& p) { p.pattern = 1, p.life = 10; },
         [](const Particle& p) {
             // The life has already dropped from 10 to 9 when it's used. 0.1745 radians is 10
             // degrees, so the sine is at 90 degrees and the size is 3 + 2 = 5. The colour reaches
             // 1.8 and isn't limited to 1.
             EXPECT_NEAR(p.size, std::sin(9 * 0.17453292f) * 3 + 2, 1e-5f);
             EXPECT_NEAR(p.colour.g, 9.0f / 5, 1e-6f);
         }},
        {"pattern 2 from the ages around the tick", [](Particle& p) { p.pattern = 2, p.age = 3; },
         [](const Particle& p) { EXPECT_NEAR(p.size, std::sin(36 * 0.017453292f) * 3 + 1.5f, 1e-5f); }},
        {"pattern 2 halves the colour from age 11", [](Particle& p) { p.pattern = 2, p.age = 10; },
         [](const Particle& p) {
             // Age 10 becomes 11 in this tick, and the colour is halved at once. The size is at
             // the top of its wave, 3 + 1.5.
             EXPECT_NEAR(p.size, 4.5f, 1e-5f);
             EXPECT_EQ(p.colour, glm::vec3(0.5f));
         }},
        {"the size wave overrides the size", [](Particle& p) { p.size_wave = true, p.size_wave_base = 2, p.size_wave_amp = 1, p.life = 10; },
         [](const Particle& p) { EXPECT_NEAR(p.size, 2 + std::sin(9 * 0.17453292f), 1e-5f); }},
        {"a swirl circles", [](Particle& p) { p.swirl = true, p.swirl_phase = 3, p.life = 5; },
         [](const Particle& p) {
             // The particle moves by the difference between two points on a circle of radius 40:
             // phase 3 plus life 5 gives 0.8 before the tick, and 3 plus 4 gives 0.7 after it. Its
             // own position is kept and only shifted.
             EXPECT_NEAR(p.pos.x, (std::sin(0.7f) - std::sin(0.8f)) * 40, 1e-4f);
             EXPECT_NEAR(p.pos.y, (std::cos(0.8f) - std::cos(0.7f)) * 40, 1e-4f);
         }},
    };
    const vorn::Terrain t = ground(-1000);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Particle p;
        p.life = 20;
        r.set(p);
        // Read after the row has set the particle, since some rows choose their own age or life.
        const std::int32_t age = p.age, life = p.life;
        Roll roll;
        tick_particle(p, t, roll);
        EXPECT_EQ(p.age, age + 1);
        EXPECT_EQ(p.life, life - 1);
        r.check(p);
    }
}

TEST(ParticleTick, BounceOnTheGroundAlsoBeyondTheMap) {
    vorn::Terrain t = ground(0);
    t.height[254 + 254 * 256] = 50;  // the far corner cell, which every point beyond it samples
    // The first falls from 10 to -20 and is put back on 0; the second falls from 60 to 30 and is
    // put on the corner's 50.
    for (glm::vec3 at : {glm::vec3(1000, 1000, 10), glm::vec3(90000, 90000, 60)}) {
        Particle p;
        p.bounce = true;
        p.life = 20;
        p.pos = at;
        p.rise = -30;
        Roll roll;
        tick_particle(p, t, roll);
        EXPECT_EQ(p.pos.z, at.x > 30000 ? 50.0f : 0.0f) << "on the ground";
        // The bounce turns the rise around and keeps 0.6 of it, 18 upward.
        EXPECT_EQ(p.rise, -30 * -0.6f);
        // The ordinary loss of one is included, so the bounce itself costs four.
        EXPECT_EQ(p.life, 15) << "loses five in the tick";
    }
    Particle anchored;
    anchored.bounce = true;
    // The particle falls below the flat ground at 0 and stays there; without the anchor it would
    // be lifted to 0.
    anchored.anchor = Anchor::entity(engine::ecs::Entity{1, 0});
    anchored.rise = -30;
    Roll roll;
    tick_particle(anchored, t, roll);
    EXPECT_EQ(anchored.pos.z, -30.0f) << "an anchored particle is not bounced";
}

TEST(ParticleTick, RandomDrawsInTheirOrder) {
    Particle p;
    p.life = 20;
    p.size = 2;
    p.jitter = 1;
    p.spin_jitter = 10;
    p.wobble = true, p.wobble_xy = 1, p.wobble_z = 1;
    // Both start from the same default seed, so the mirror yields the very numbers the tick used.
    Roll roll, mirror;
    tick_particle(p, ground(-1000), roll);
    // A braced list is evaluated from left to right, so u[0] is surely the first draw; function
    // arguments would give no such order. The tick spends them on the jitter's x, y and z, the
    // spin, then the wobble's x, y and z.
    const float u[7] = {mirror.draw(), mirror.draw(), mirror.draw(), mirror.draw(), mirror.draw(), mirror.draw(), mirror.draw()};
    const glm::vec3 kick{-1 + 2 * u[0], -1 + 2 * u[1], -1 + 2 * u[2]};
    EXPECT_EQ(p.angle, std::floor(u[3] * 10));
    EXPECT_NEAR(p.pos.x, kick.x + (-1 + 2 * u[4]) * 2, 1e-5f);
    EXPECT_NEAR(p.pos.y, kick.y + (-1 + 2 * u[5]) * 2, 1e-5f);
    // The wobble is scaled by the size of 2, and its upward part is a whole number from 10 to 29,
    // so it always lifts.
    EXPECT_NEAR(p.pos.z, kick.z + 2 * std::floor(u[6] * 20 + 10), 1e-4f);
    EXPECT_EQ(roll.seed, mirror.seed) << "seven draws, no more";
}

TEST(ParticleTick, TheDeadLeaveOnlyOnceDrawn) {
    Scene s;
    Particle one;
    one.life = 1;
    one.size = 1;
    (void)s.push(one);
    Particle shrunk = one;
    // This one has plenty of life left and dies only because its size falls to 0; the first dies
    // of its life with its size intact.
    shrunk.life = 50, shrunk.size = 1, shrunk.size_decay = 0;
    (void)s.push(shrunk);
    Roll roll;
    const vorn::Terrain t = ground(-1000);
    tick_particles(s, 1, t, roll);
    EXPECT_EQ(s.particles.size(), 2u) << "never drawn";
    // Stands in for the draw. Until the mark is set, a dead particle stays in the list, so even
    // one that lives a single tick is seen once.
    for (Particle& p : s.particles) p.drawn = true;
    tick_particles(s, 1, t, roll);
    EXPECT_TRUE(s.particles.empty());
}

TEST(ParticleTick, FiveTicksRunFiveTimesAFullListTakesNoMore) {
    Scene s;
    Particle p;
    p.life = 100;
    p.size = 1;
    p.vel = {1, 0, 0};
    for (std::size_t i = 0; i < MAX_PARTICLES; ++i) EXPECT_TRUE(s.push(p));
    // A push onto a full list is refused and leaves the list as it was, instead of replacing an
    // older particle.
    EXPECT_FALSE(s.push(p));
    EXPECT_EQ(s.particles.size(), MAX_PARTICLES);
    Roll roll;
    tick_particles(s, 5, ground(-1000), roll);
    // The first and the last particle are both checked, so the five ticks are known to reach the
    // whole list.
    EXPECT_EQ(s.particles.front().pos.x, 5.0f);
    EXPECT_EQ(s.particles.back().age, 5);
}

}  // namespace
