// The twins' one-off effects: the summoning flourish, the smoke burst of a death or a vanish,
// the Undying Pact outburst and the spell a twin throws at its marked victim.
#include <cmath>
#include <numbers>

#include "effects/events/twins.hpp"

namespace effects::twins {

namespace {

constexpr float TAU = 2 * std::numbers::pi_v<float>;

// Gives a horizontal vector of length r at angle a, in radians. It serves for positions and
// velocities alike; a minus sign on the result or on r turns it back toward the centre.
glm::vec3 ring(float a, float r) { return {r * std::cos(a), r * std::sin(a), 0}; }

// How a ribbon looks and moves.
struct Flow {
    glm::vec3 colour{1.0f};
    float speed = 0;
    bool taper = false;
    // Held as a plain number and cast to Blend in ribbon() with no range check, so it must be a
    // value that Blend has.
    std::uint8_t blend = 0;
};

// A joint as these effects make it.
J ribbon(JointKind kind, std::string_view trail, glm::vec3 head, glm::vec3 dir, std::int32_t life, float width,
         std::uint64_t points, Flow flow) {
    // make_joint runs first and the Flow is written over its result, so a field left out of a Flow
    // ends up with the default above, not with whatever make_joint chose.
    J j = make_joint(kind, trail, head, dir, life, width, points);
    j.colour = flow.colour;
    j.speed = flow.speed;
    j.taper = flow.taper;
    j.blend = Blend(flow.blend);
    return j;
}

}  // namespace

void summon(Scene& scene, Roll& roll, glm::vec3 p, const Profile& profile) {
    for (int i = 0; i < 16; ++i) {
        // Even steps round the circle with no jitter: i = 4 gives a quarter turn, so that puff
        // starts at p + (0, 220) and its velocity of (0, -4) points straight back at p.
        const float a = float(i) / 16 * TAU;
        // The size of 0 passed here is a placeholder until c.size is set below; without that later
        // line the puff would start with no size.
        Particle c = part("Effect/clud64.OZJ", p + ring(a, 220) + glm::vec3(0, 0, 20), 50, 0);
        c.vel = -ring(a, 4);
        c.damping = 0.97f;
        c.rise = 0.8f;
        c.size = 1.2f + 0.5f * roll.draw();
        c.angle = 360 * roll.draw();
        c.spin = 3;
        c.colour = glm::vec3(0.55f);
        c.fade_out = 25;
        c.fade_in = 8;
        c.size_decay = 0.985f;
        c.blend = Blend::Dark;
        (void)scene.push(c);
    }
    struct Line {
        std::string_view texture;
        float height, size, angle;
    };
    // The three lines start a third of a turn apart and share one spin, so they keep that spacing
    // while they turn. The higher a line sits, the smaller it starts, which narrows the column
    // toward its top.
    static constexpr Line LINES[] = {
        {"Effect/smokelines01.OZJ", 51.428574f, 1.8857143f, 0},
        {"Effect/smokelines02.OZJ", 94.28571f, 1.6285715f, 120},
        {"Effect/smokelines03.OZJ", 137.14285f, 1.3714286f, 240},
    };
    for (const Line& l : LINES) {
        Particle s = part(l.texture, p + glm::vec3(0, 0, l.height), 40, l.size);
        s.angle = l.angle;
        s.spin = 14;
        s.colour = profile.colour_a;
        s.fade_out = 20;
        s.size_decay = 0.97f;
        s.fade_in = 8;
        (void)scene.push(s);
    }
    Particle r = part("Effect/ring_of_gradation.OZJ", p + glm::vec3(0, 0, 10), 30, 5.0f);
    r.colour = profile.colour_a;
    r.fade_out = 15;
    r.size_decay = 0.92f;
    (void)scene.push(r);
    scene.light(TerrainLight{p.x, p.y, scene.tick, profile.colour_a, 3.0f});
}

// Both sizes share the same steps and differ in counts, lifetimes and the ghost's size; the early
// return near the end keeps the lingering ground smoke for the big one. Each draw advances the
// shared roll, so adding, dropping or reordering one changes every later random value.
void burst(Scene& scene, Roll& roll, glm::vec3 p, const Profile& profile, bool big) {
    const int n = big ? 26 : 14;
    const glm::vec3 a_col = profile.colour_a;
    for (int i = 0; i < n; ++i) {
        // With draws between 0 and 1 the jitter is up to 0.2 radians either way. Fourteen puffs
        // stand about 0.45 apart and keep their order; twenty-six stand about 0.24 apart, so
        // neighbours can overlap or swap.
        const float a = float(i) / float(n) * TAU + (0.4f * roll.draw() - 0.2f);
        const float s = 2.5f + 3.5f * roll.draw();
        // The height runs from about 17 (a draw of 0) to about 154 (a draw of 1). The dark puff
        // and the coloured smoke below share it along with the angle, so they start as a pair.
        const float h = (20 + 160 * roll.draw()) * 0.85714287f;
        Particle c = part("Effect/clud64.OZJ", p + ring(a, 30) + glm::vec3(0, 0, h), big ? 90 : 50, 0);
        c.vel = ring(a, s);
        c.damping = 0.95f;
        // Runs from -0.4 to 0.3, so more of the dark puffs sink than climb, whereas the coloured
        // smoke has a rise of at least 0.5.
        c.rise = 0.7f * roll.draw() - 0.4f;
        c.size = 1.2f + 0.8f * roll.draw();
        c.size_step = 0.02f;
        c.angle = 360 * roll.draw();
        c.spin = 4 * roll.draw() - 2;
        c.colour = glm::vec3(0.65f);
        c.fade_out = 30;
        c.blend = Blend::Dark;
        (void)scene.push(c);
        Particle m = part("Effect/smoke01.OZJ", p + ring(a, 20) + glm::vec3(0, 0, h), 40, 0);
        m.vel = ring(a, 1.5f + 2.5f * roll.draw());
        m.rise = roll.draw() + 0.5f;
        m.size = 0.6f + 0.4f * roll.draw();
        m.size_step = 0.02f;
        m.angle = 360 * roll.draw();
        m.colour = a_col * 0.7f;
        m.fade_out = 20;
        (void)scene.push(m);
    }
    for (int i = 0, rays = big ? 6 : 3; i < rays; ++i) {
        // Separate initialisers run in order, left to right, which fixes which draw feeds which
        // axis; draws written as function arguments would have no fixed order. With z at least 0.6
        // the rays always point upward and the vector cannot be zero.
        const float x = 2 * roll.draw() - 1, y = 2 * roll.draw() - 1, z = roll.draw() + 0.6f;
        J j = ribbon(jk::Straight{}, "Effect/JointSpirit01.OZJ", p + glm::vec3(0, 0, 85.71429f),
                     normalize_or({x, y, z}, {0, 0, 1}), 30, 45, 8, {glm::vec3(1.0f), 25, false, 1});
        j.head_glow = Glow::Plain;
        j.head_colour = a_col;
        j.head_scale = 2.0f;
        (void)scene.add_joint(j);
    }
    const bool first = roll.draw() < 0.5f;
    Particle g = part(first ? "Effect/ghosteffect01.OZJ" : "Effect/Ghosteffect02.OZJ", p + glm::vec3(0, 0, 120), 45,
                      big ? 2.0571f : 1.3714f);
    g.rise = 2.0f;
    g.size_step = 0.03f;
    g.colour = a_col;
    g.fade_out = 25;
    g.fade_in = 5;
    (void)scene.push(g);
    Particle r = part("Effect/Shockwave.OZJ", p + glm::vec3(0, 0, 51.428574f), 20, 0.85714287f);
    r.size_step = 0.25f;
    r.colour = a_col * 0.8f;
    r.fade_out = 15;
    (void)scene.push(r);
    scene.light(TerrainLight{p.x, p.y, scene.tick, a_col * 1.2f, 4.0f});
    if (!big) return;
    for (int i = 0; i < 10; ++i) {
        // Scatters over a square of side 240 centred on p, not over a circle, so corner puffs can
        // lie about 170 away.
        const float x = 240 * roll.draw() - 120, y = 240 * roll.draw() - 120;
        Particle c = part("Effect/clud64.OZJ", p + glm::vec3(x, y, 15), 110, 0);
        c.vel = {0.8f * roll.draw() - 0.4f, 0, 0};
        // Set in its own statement after x, so the x draw is taken before the y draw.
        c.vel.y = 0.8f * roll.draw() - 0.4f;
        c.size = 1.6f + 0.8f * roll.draw();
        c.size_step = 0.006f;
        c.angle = 360 * roll.draw();
        c.colour = glm::vec3(0.5f);
        c.fade_out = 60;
        c.fade_in = 15;
        c.blend = Blend::Dark;
        (void)scene.push(c);
    }
}

// Everything is placed from the ground point: the flashes sit 110 above it, while the waves, the
// pillar and the sparks start at or near it. The entity e is used only by the seeking ribbons, and
// the waves go into the list instead of the scene, to be drawn by waves() on later ticks.
void pact(Scene& scene, Roll& roll, std::vector<Wave>& list, engine::ecs::Entity e, glm::vec3 ground) {
    const float x = ground.x, y = ground.y, g = ground.z;
    const glm::vec3 q{x, y, g + 110};
    Particle f1 = part(FLARE01, q, 16, 7.0f);
    f1.size_decay = 0.9f;
    f1.colour = {1.6f, 1.248f, 0.512f};
    f1.fade_out = 10;
    (void)scene.push(f1);
    Particle f2 = part(FLARE01, q, 22, 4.0f);
    f2.size_step = 0.15f;
    f2.colour = {1.008f, 0.504f, 1.4f};
    f2.fade_out = 14;
    (void)scene.push(f2);
    Particle sw = part("Effect/Shockwave.OZJ", q, 20, 1.0f);
    sw.size_step = 0.4f;
    sw.colour = {0.72f, 0.36f, 1.0f};
    sw.fade_out = 14;
    (void)scene.push(sw);
    Particle sh = part("Effect/Shiny02.OZJ", q, 18, 3.0f);
    sh.spin = 6;
    sh.size_step = 0.1f;
    sh.colour = {1.0f, 0.78f, 0.32f};
    sh.fade_out = 12;
    (void)scene.push(sh);

    // Sizes run from 80 to 1100 over 24 ticks. waves() eases the growth: at age 12 the size is 80
    // + 1020 * 0.75 = 845 with the colour at half. The second wave is smaller but lasts 30 ticks,
    // so it outlives this one. add_wave drops either if the list is full.
    add_wave(list, {{x, y, g}, {0.864f, 0.432f, 1.2f}, 80, 1100, 24, 0});
    add_wave(list, {{x, y, g}, {0.9f, 0.702f, 0.288f}, 40, 650, 30, 0});

    J pillar = ribbon(jk::Straight{}, "Effect/JointLaser01.OZJ", {x, y, g}, {0, 0, 1}, 26, 150, 16,
                      {{1.3f, 1.014f, 0.416f}, 42, false, 0});
    pillar.fade = Fade{12, 1.2f};
    (void)scene.add_joint(pillar);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) / 8 * TAU;
        const glm::vec3 colour = i % 2 == 0 ? glm::vec3(1.08f, 0.54f, 1.5f) : glm::vec3(1.4f, 1.092f, 0.448f);
        // An outward part of 0.15 against 1 upward leans each ribbon about 8.5 degrees from the
        // vertical, so the eight open slightly like a crown.
        const glm::vec3 dir = glm::normalize(glm::vec3(0.15f * std::cos(a), 0.15f * std::sin(a), 1));
        (void)scene.add_joint(ribbon(jk::Straight{}, "Effect/Flare02.OZJ", glm::vec3(x, y, g + 10) + ring(a, 45), dir,
                                     24, 40, 12, {colour, 26 + 10 * roll.draw(), true, 0}));
    }
    for (int i = 0; i < 8; ++i) {
        // The eight ribbons stand about 0.79 radians apart and the jitter is at most 0.3 either
        // way, so they spread unevenly but never change places.
        const float a = float(i) / 8 * TAU + (0.6f * roll.draw() - 0.3f);
        const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a), std::sin(a), 0.6f));
        (void)scene.add_joint(ribbon(jk::Seek{2.0f, {0.72f, 0.36f, 1.0f}, e}, "Effect/JointSpirit01.OZJ",
                                     glm::vec3(x, y, g + 110) + ring(a, 40), dir, 45, 34, 12, {{0.72f, 0.36f, 1.0f},
                                     26, false, 0}));
    }
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) / 4 * TAU + (0.8f * roll.draw() - 0.4f);
        Particle gh = part(i % 2 == 0 ? "Effect/ghosteffect01.OZJ" : "Effect/Ghosteffect02.OZJ", {x, y, g + 130}, 30, 1.5f);
        gh.vel = ring(a, 9) + glm::vec3(0, 0, 2);
        // Opposes the velocity on both axes. Undamped, the outward 9 is used up after about 14
        // ticks (9 / 0.62) and the upward 2 after about 15, so within its 30 ticks the ghost flies
        // out and comes back near its start.
        gh.accel = ring(a, -0.62f) + glm::vec3(0, 0, -0.13f);
        gh.size_decay = 0.97f;
        gh.colour = {0.72f, 0.36f, 1.0f};
        gh.fade_out = 10;
        gh.fade_in = 3;
        (void)scene.push(gh);
    }
    for (int i = 0; i < 18; ++i) {
        const float a = float(i) / 18 * TAU;
        Particle s = part("Effect/Spark03.OZJ", glm::vec3(x, y, g + 40) + ring(a, 30), 22, 0.9f);
        s.vel = ring(a, 16) + glm::vec3(0, 0, 3);
        s.accel = {0, 0, -0.4f};
        s.damping = 0.92f;
        // ring() takes radians but a particle's angle is in degrees: i = 9 gives a = pi and so
        // 180. This turns each spark to match the way it flies.
        s.angle = a * 180 / std::numbers::pi_v<float>;
        s.colour = {1.008f, 0.504f, 1.4f};
        s.fade_out = 10;
        (void)scene.push(s);
    }
    for (int i = 0; i < 24; ++i) {
        const float mx = 160 * roll.draw() - 80, my = 160 * roll.draw() - 80, mz = 60 * roll.draw();
        Particle m = part("Effect/Shiny01.OZJ", {x + mx, y + my, g + mz}, 40, 0);
        m.rise = 2 + 2.5f * roll.draw();
        m.size = 0.35f + 0.35f * roll.draw();
        m.colour = {1.0f, 0.78f, 0.32f};
        m.fade_out = 16;
        (void)scene.push(m);
    }
}

// Works at two places in the same tick: the ribbons leave from the hand and carry e as their Seek
// target, while the smoke and the ring appear at o at once, without waiting for a ribbon to
// arrive.
void spell(Scene& scene, Roll& roll, const Profile& profile, glm::vec3 hand, engine::ecs::Entity e, glm::vec3 o) {
    const glm::vec3 a_col = profile.colour_a;
    for (int i = 0; i < 3; ++i) {
        // z stays between 0.8 and 1.5, so the ribbons set off upward from the hand before they
        // bend toward the target.
        const float x = 2 * roll.draw() - 1, y = 2 * roll.draw() - 1, z = 0.8f + 0.7f * roll.draw();
        (void)scene.add_joint(ribbon(jk::Seek{3.0f, a_col, e}, "Effect/JointSpirit01.OZJ", hand,
                                     normalize_or({x, y, z}, {0, 0, 1}), 35, 26, 10, {a_col, 12, false, 0}));
    }
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) / 12 * TAU;
        Particle s = part("Effect/smoke01.OZJ", o + ring(a, 50) + glm::vec3(0, 0, 15), 30, 0.6f);
        s.vel = ring(a, 2);
        s.rise = 1.2f;
        s.size_step = 0.015f;
        s.colour = a_col * 0.8f;
        s.fade_out = 15;
        (void)scene.push(s);
    }
    Particle r = part("Effect/ring_of_gradation.OZJ", o + glm::vec3(0, 0, 60), 22, 0.4f);
    r.size_step = 0.12f;
    r.colour = a_col;
    r.fade_out = 12;
    (void)scene.push(r);
}

}  // namespace effects::twins
