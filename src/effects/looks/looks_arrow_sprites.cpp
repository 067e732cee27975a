// The per-tick flight sprites and ground lights of the arrows: the celestial arrow's four
// closing spirals, the plain arrows' fire glow, and each named kind's smoke, drops, flowers,
// sparkles and waves. The random draws follow a fixed order per kind: a sprite whose push is
// dropped by a full scene still draws its rolls.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/looks/looks.hpp"

namespace effects {

namespace {

constexpr std::string_view SHINY01 = "Effect/Shiny01.OZJ";
constexpr std::string_view SHINY02 = "Effect/Shiny02.OZJ";
constexpr std::string_view SMOKE = "Effect/smoke01.OZJ";
constexpr std::string_view SPARK03 = "Effect/Spark03.OZJ";
constexpr std::string_view FLOWERS[] = {"Skill/flower1.OZT", "Skill/flower2.OZT", "Skill/flower3.OZT"};
constexpr glm::vec3 SPARKLE_COLOURS[] = {{0.45f, 1.0f, 0.55f}, {1.0f, 0.9f, 0.4f}, {0.8f, 1.0f, 0.75f}};
constexpr float GROUND_LIGHT_TILES = 2.0f;

// Bundle that flight_sprites builds for one arrow and one tick and hands to the kind functions
// below. It holds references to the tick state and the arrow, so it must not outlive that call.
// The kind functions store draws in named locals or a filled array before using them: C++ leaves
// the evaluation order of function arguments open, and drawing inside a call could reorder the
// rolls.
struct Fly {
    ArrowTick& t;
    const combat::Arrow& a;
    glm::vec3 at;
    glm::vec3 u;   // flight direction
    float level;   // L
    // f is the fade built up since the ribbon began to dim and s is the factor of a single step,
    // both from ribbon_fade. They are neighbouring floats, so swapping them in the initialiser
    // would still compile.
    float f, s;    // ribbon fade and step
    float time;    // T as a float
    float draw() { return t.roll.draw(); }
    void push(const Particle& p) { (void)t.scene.push(p); }
    void light(glm::vec3 c) { t.scene.light({at.x, at.y, t.scene.tick, c, GROUND_LIGHT_TILES}); }
    // The soft second light of the lace arrow, the wave bolt and the spark arrow.
    void q_light() {
        // The flicker moves in whole steps: a draw of 0.5 gives q = 10 and the light (0.12, 0.3,
        // 0.24). This costs one roll, so callers place it last to keep their own draws in order.
        const float q = std::floor(8 + 4 * draw());
        light({0.012f * q, 0.03f * q, 0.024f * q});
    }
};

// Takes three rolls and uses two; the third is drawn and dropped so that whatever draws next stays
// at its place in the sequence.
void glow(Fly& k) {
    const float r1 = k.draw(), r2 = k.draw();
    (void)k.draw();
    const glm::vec3 c{0.8f * k.level, 0.5f * k.level, 0.2f * k.level};
    Particle p = sprite("Effect/Fire01.OZJ", k.at, 1.28f + 0.63f * r2, c);
    p.life = 24;
    p.vel = k.u * (3.2f + 1.4999998f * r1);
    p.rise = 0.04f;
    p.rise_accel = 0.04f;
    p.size_step = -0.04f;
    p.sheet = {4, 1};
    p.sheet_start = 23;
    p.sheet_ticks = 6;
    k.push(p);
    k.light(c);
}

// Twenty rolls per call, five for each drop: three for the offset within 8 units per axis, then
// life, then size. Both wing and bomb call it, so a change in the number of draws shifts both
// kinds.
void drops(Fly& k) {
    for (int i = 0; i < 4; ++i) {
        float r[5];
        for (float& x : r) x = k.draw();
        Particle p = sprite("Object8/drop01.OZJ", k.at + glm::vec3(16 * r[0] - 8, 16 * r[1] - 8, 16 * r[2] - 8),
                            0.03f * std::floor(4 + 6 * r[4]));
        // Whole extra ticks on a base of 30; r[3] = 0.57 gives 35.
        p.life = 30 + std::int32_t(std::floor(10 * r[3]));
        p.size_step = 0.002f;
        p.wobble = true;
        p.wobble_xy = 15;
        p.wobble_z = 0.3f;
        k.push(p);
    }
}

void great_reign(Fly& k) {
    for (int i = 0; i < 3; ++i) {
        const float r1 = k.draw(), r2 = k.draw();
        Particle p = sprite(SMOKE, k.at, 0.64f + 0.63f * r1, {1.0f, 0.5f, 0.1f});
        p.life = 20;
        p.size_step = 0.09f;
        p.angle = 360 * r2;
        p.fade_out = 20;
        k.push(p);
    }
    k.light({k.level, 0.4f * k.level, 0.2f * k.level});
}

// Takes no rolls itself, so the enhanced flare can be switched on or off without moving the random
// sequence.
void divine(Fly& k) {
    const glm::vec3 c{k.level, 0.4f * k.level, 0.2f * k.level};
    k.light(c);
    if (k.t.enhanced) k.push(sprite(FLARE01, k.at, 1.5f, c));
}

void wing(Fly& k) {
    drops(k);
    const float r1 = k.draw();
    Particle p = sprite(SMOKE, k.at, 0.48f + 0.32000002f * r1);
    p.life = 16;
    p.rise = 0.2f;
    p.rise_accel = 0.2f;
    p.size_step = 0.05f;
    // The turn comes from the tick counter instead of a roll: 40 degrees a tick, back to 0 every
    // ninth tick (total 8 gives 320, total 9 gives 0).
    p.angle = 40.0f * float(k.t.total % 9);
    p.fade_out = 8;
    k.push(p);
    k.light({0.6f * k.level, 0.8f * k.level, 0.8f * k.level});
}

// Two flares of different size turn against each other, 4 degrees per tick, with angles taken
// straight from the tick count. Neither needs a roll, so the first draws here are those of the
// drops.
void bomb(Fly& k) {
    Particle a = sprite(FLARE01, k.at, 1.0f, {1.0f, 0.6f, 0.4f});
    a.angle = 4 * k.time;
    k.push(a);
    Particle b = sprite(FLARE01, k.at, 2.0f, {1.0f, 0.6f, 0.4f});
    b.angle = -4 * k.time;
    k.push(b);
    drops(k);
    k.light({0.6f * k.level, 0.8f * k.level, 0.8f * k.level});
}

void spark(Fly& k) {
    // White on the first tick of age, then yellow. s stays 1 up to age 26 and is 0.8333 after
    // that, so the head dims once to about (0.83, 0.83, 0.17) and holds there.
    const glm::vec3 head = k.a.age <= 1 ? glm::vec3(1.0f) : glm::vec3(k.s, k.s, 0.2f * k.s);
    k.push(sprite(SPARK03, k.at, 5.0f, head));
    for (int i = 0; i < 2; ++i) {
        const float r1 = k.draw();
        Particle p = sprite(SMOKE, k.at, 1.0f, {1.0f, 0.2f, 0.2f});
        p.life = 30;
        // The first puff stays where it was left; the second moves along the flight.
        if (i == 1) p.vel = 5.0f * k.u;
        p.size_step = 0.06f;
        p.angle = 360 * r1;
        p.colour_decay = 0.9615385f;
        k.push(p);
    }
    const float r1 = k.draw(), r2 = k.draw(), r3 = k.draw();
    const float j = std::floor(8 * r1 - 4), i = std::floor(8 * r2 - 4);
    Particle p = sprite(SPARK03, k.at, 0.1f * std::floor(10 + 5 * r3), {0.7f, 0.3f, 0.3f});
    p.life = 20;
    // (-u.y, u.x) is the flight direction turned a quarter in the ground plane, so j pushes
    // sideways and i pushes vertically. For u = (0, -1, 0) and j = 2 the sideways part is (2, 0).
    p.vel = {-k.u.y * j, k.u.x * j, i};
    p.size_step = -0.03f;
    p.colour_decay = 0.9259259f;
    k.push(p);
    k.q_light();
}

void sparkles(Fly& k) {
    for (int n = 0; n < 3; ++n) {
        float r[13];
        // Thirteen rolls per sparkle, read by index below. An inserted roll would shift the
        // meaning of those after it.
        for (float& x : r) x = k.draw();
        const float d = 110 * r[0];
        const glm::vec3 offset{44 * r[1] - 22, 44 * r[2] - 22, 44 * r[3] - 22};
        // The modulo keeps the index inside the table even for a roll of exactly 1, where floor
        // gives 3 and wraps to 0.
        const glm::vec3 colour = SPARKLE_COLOURS[std::size_t(std::floor(3 * r[4])) % 3];
        const float amp = 0.1f + 0.12f * r[5];
        // Placed up to 110 units behind the arrow along its path, then scattered by up to 22 units
        // per axis.
        Particle p = sprite(r[6] < 0.5f ? SHINY01 : SHINY02, k.at - d * k.u + offset, amp + 0.12f, colour);
        p.life = 16 + std::int32_t(std::floor(18 * r[7]));
        p.vel = {0.6f * r[8] - 0.3f, 0.6f * r[9] - 0.3f, 0.35f * r[10] + 0.05f};
        p.angle = 360 * r[11];
        p.spin = 12 * r[12] - 6;
        p.size_wave = true;
        // The base exceeds the amplitude by 0.12 whatever amp is, so a full swing downwards still
        // leaves a positive size.
        p.size_wave_base = amp + 0.12f;
        p.size_wave_amp = amp;
        p.fade_out = 8;
        k.push(p);
    }
}

void nature(Fly& k) {
    for (int n = 0; n < 4; ++n) {
        float r[9];
        for (float& x : r) x = k.draw();
        const glm::vec3 at = k.at + glm::vec3(std::floor(32 * r[0] - 16), std::floor(64 * r[1] - 32),
                                              std::floor(32 * r[2] - 16));
        Particle p = sprite(FLOWERS[std::size_t(std::floor(3 * r[3])) % 3], at, 0.03f * (std::floor(8 * r[8]) + 4));
        p.life = 15 + std::int32_t(std::floor(10 * r[7]));
        // Sideways speed goes either way, but the vertical part subtracts the full 32, so flowers
        // sink: a roll of 0.5 gives -1.6.
        p.vel = {0.1f * std::floor(32 * r[4] - 16), 0.1f * std::floor(32 * r[5] - 16), 0.1f * std::floor(32 * r[6] - 32)};
        p.jitter = 1.6f;
        p.spin_jitter = 16;
        p.blend = Blend::Cutout;
        k.push(p);
    }
    Particle bloom = sprite(FLARE01, k.at, 0.8f, {0.4f, 0.55f, 0.2f});
    bloom.angle = 4 * k.time;
    k.push(bloom);
    k.light({0.6f * k.level, 0.8f * k.level, 0.8f * k.level});
    // The plain look stops here after 36 rolls. The enhanced one takes 41 more, so the setting
    // changes which rolls the arrows handled later receive.
    if (!k.t.enhanced) return;
    k.push(sprite(FLARE01, k.at, 1.0f, {0.5f, 0.8f, 0.35f}));
    // A wider halo in the colour of the flare above, scaled by 0.45.
    k.push(sprite(FLARE01, k.at, 1.7f, {0.225f, 0.36f, 0.1575f}));
    const float r1 = k.draw(), r2 = k.draw();
    Particle shiny = sprite(SHINY02, k.at, 0.8f + 0.40000004f * r1, {0.7f, 1.0f, 0.6f});
    shiny.angle = 360 * r2;
    k.push(shiny);
    sparkles(k);
}

// The heading of an arrow in the ground plane as a turn of (0, -1, 0) about the vertical.
glm::quat ground_heading(const glm::quat& rotation) {
    glm::vec3 h = rotation * glm::vec3(0, -1, 0);
    h.z = 0;
    // An arrow pointing straight up or down has no ground direction left; the fallback makes the
    // angle below 0, which is no turn.
    h = normalize_or(h, glm::vec3(0, -1, 0));
    // Turning (0, -1, 0) by an angle gives (sin, -cos, 0), hence the swapped and negated
    // arguments. A heading of (1, 0, 0) yields 90 degrees.
    return glm::angleAxis(std::atan2(h.x, -h.y), glm::vec3(0, 0, 1));
}

void wave(Fly& k, const glm::quat& rotation, std::uint32_t id, std::vector<WaveSpawn>& waves) {
    // Fixed by the entity index, so one arrow keeps the same slant for its whole flight: index 450
    // gives 90 degrees.
    const float theta = glm::radians(float(id % 360));
    const float ct = std::cos(theta), st = std::sin(theta);
    for (int n = 0; n < 2; ++n) {
        float r[4];
        for (float& x : r) x = k.draw();
        const float a1 = std::floor(8 * r[0] - 4), a2 = std::floor(4 * r[1]), a3 = std::floor(4 * r[2]);
        // Turns the pair (a1, a2) by -theta in the plane across the flight. At 90 degrees q = a2
        // and v = -a1.
        const float q = a1 * ct + a2 * st, v = a2 * ct - a1 * st;
        Particle p = sprite(SHINY01, k.at, std::floor(10 * r[3]) / 20 + 0.5f, {0.4f * k.f, 0.9f * k.f, 0.5f * k.f});
        p.life = 30;
        p.size_step = -0.04f;
        p.colour_decay = 0.952381f;
        p.vel = -a3 * k.u + q * glm::vec3(-k.u.y, k.u.x, 0) + glm::vec3(0, 0, v);
        k.push(p);
    }
    // Queues the request only; arrow_looks empties the list before this call and spawns the wave
    // models after it. The false selects the wave bolt's variant.
    waves.push_back({k.at, false, ground_heading(rotation)});
    k.light({0.6f * k.level, 0.2f * k.level, 0.8f * k.level});
    k.q_light();
}

void lace(Fly& k, const glm::quat& rotation, std::vector<WaveSpawn>& waves) {
    // Flares come on even ticks and cost 21 rolls. Odd ticks skip those rolls but still queue a
    // wave and light the ground.
    if (k.t.total % 2 == 0)
        for (int n = 0; n < 3; ++n) {
            float r[7];
            for (float& x : r) x = k.draw();
            const float p = std::floor(300 * r[3] - 150);
            // Beyond the random scatter, the start lies on a circle of radius 40 set by p: p = -40
            // adds (0, -40). The same p becomes the swirl phase, so start position and later
            // motion agree.
            const glm::vec3 at = k.at + glm::vec3(32 * r[0] - 16 + 40 * std::sin(0.1f * (p + 40)),
                                                  64 * r[1] - 32 - 40 * std::cos(0.1f * (p + 40)), 32 * r[2] - 16);
            Particle s = sprite("Effect/Flare.OZJ", at, 0.2f + 0.059999987f * r[5], {0.4f, 0.2f, 1.0f});
            s.life = 40;
            s.vel = {2.5f, 0, -(1 + 5 * r[4])};
            s.size_step = -0.002f;
            s.angle = 360 * r[6];
            s.swirl = true;
            s.swirl_phase = p;
            k.push(s);
        }
    waves.push_back({k.at, true, ground_heading(rotation)});
    k.light({0.6f * k.level, 0.2f * k.level, 0.8f * k.level});
    k.q_light();
}

}  // namespace

// Moves the ribbons from wide orbits around the launch point onto the arrow as the countdown runs
// out, and returns the second ribbon's point for the caller to store as the lead. With fewer than
// two ribbons the result is empty.
std::optional<glm::vec3> celestial_step(ArrowTick& t, Celestial& c, glm::vec3 at) {
    c.countdown = std::max(c.countdown - 1, 0);
    const float n = float(c.countdown) * 4.0f / 3.0f;
    // m is the weight of the launch point and w the orbit radius. The branches meet at n = 20,
    // where both give 0.8, so there is no jump. Countdown 15 gives n = 20, m = 0.8, w = 50; at 0
    // all three are 0 and the ribbons stay near the arrow.
    const float m = (n < 20 ? 4 * n : n + 60) / 100;
    const float w = std::min(std::max(n - 10, 0.0f) * 5, 150.0f);
    const double h = double((3u * t.total) / 2u);
    const std::uint32_t e = t.total / 10;
    std::optional<glm::vec3> lead;
    for (std::size_t i = 0; i < c.ribbons.size(); ++i) {
        const auto [id, p] = c.ribbons[i];
        // Odd phases run forwards and even ones backwards. The sum can pass 160 million, beyond
        // the range where a float still tells single ticks apart, hence double.
        const double tt = (p % 2 != 0 ? h : -h) + 53731.0 * p;
        const double a = 0.048 * (tt + 55555), b = 0.0613 * tt, g = 0.1113 * (tt + 11111);
        // The three components form a unit vector for any angles, so w * v lies exactly at
        // distance w from the launch point.
        const glm::vec3 v(float(std::sin(a) * std::sin(b) * std::cos(g) - std::cos(a) * std::sin(g)),
                          float(std::sin(a) * std::sin(b) * std::sin(g) + std::cos(a) * std::cos(g)),
                          float(std::sin(a) * std::cos(b)));
        const double k = 51231.0 * p + double(e);
        // A slow drift of up to 25 units per axis around the arrow, changing every tenth tick
        // because e is total / 10.
        const glm::vec3 o(float(25 * std::cos(0.01 * k)), float(25 * std::cos(0.01 * (k + 3711))),
                          float(25 * std::cos(0.01 * (k + 7422))));
        const glm::vec3 point = m * (c.launch + w * v) + (1 - m) * (at + o);
        t.scene.drive(id, point);
        for (int s = 0; s < 3; ++s) {
            // Six rolls per ribbon, drawn before the push so that a dropped sprite does not
            // disturb the rest.
            const float r1 = t.roll.draw(), r2 = t.roll.draw();
            const bool small = r1 < 0.5f;
            Particle sp = s == 0 ? sprite(SHINY02, point, small ? 0.8f : 0.9f, {0.3f, 0.3f, 0.5f})
                                 : sprite(FLARE01, point, small ? 1.44f : 1.62f, {0.3f, 0.3f, 0.5f});
            sp.angle = 360 * r2;
            (void)t.scene.push(sp);
        }
        if (i == 1) lead = point;
    }
    const float k = 0.7f + 0.3f * t.roll.draw();
    t.scene.light({at.x, at.y, t.scene.tick, {0.2f * k, 0.4f * k, k}, GROUND_LIGHT_TILES});
    return lead;
}

void flight_sprites(ArrowTick& t, const combat::Arrow& a, glm::vec3 at, const glm::quat& rotation,
                    std::uint32_t entity_index, std::vector<WaveSpawn>& waves) {
    // Drawn before the kind is looked at, so every arrow reaching this function costs at least one
    // roll, even when it shows nothing.
    const float r = t.roll.draw();
    // Flickers in steps of 0.1, then loses 0.2 per unit of age over the last four before the
    // range. A roll of 0.5 gives 0.9, which has dropped to 0.1 at age == range; the outer max
    // stops it going negative.
    const float level =
        std::max(0.1f * std::floor(7 + 4 * r) - 0.2f * std::max(a.age - a.range + 4, 0.0f), 0.0f);
    const auto [f, s] = ribbon_fade(a.age);
    Fly k{t, a, at, flight_dir(a), level, f, s, float(t.total)};
    // The flag outranks the model: a flagged arrow of a named kind gets the fire glow in place of
    // its own sprites.
    if (a.look_flag) return glow(k);
    switch (arrow_kind(a.model)) {
    case ArrowKind::GreatReign: return great_reign(k);
    case ArrowKind::Divine: return divine(k);
    case ArrowKind::Double: return k.light({0.2f * level, 0.4f * level, level});
    case ArrowKind::Wing: return wing(k);
    case ArrowKind::Bomb: return bomb(k);
    case ArrowKind::Spark: return spark(k);
    case ArrowKind::Nature: return nature(k);
    case ArrowKind::Wave: return wave(k, rotation, entity_index, waves);
    case ArrowKind::Lace: return lace(k, rotation, waves);
    // Unflagged plain arrows get neither sprites nor ground light.
    default: return;
    }
}

}  // namespace effects
