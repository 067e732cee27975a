// The twins' own motion and strikes: a personality drawn when first seen (pace, strike speed,
// bob and sway), the hover and sway of the body, and the effects thrown at the hit frame of
// each attack.
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/shapes.hpp"
#include "effects/events/twins.hpp"

namespace effects::twins {

namespace {

constexpr float TAU = 2 * std::numbers::pi_v<float>;
constexpr float RAD = std::numbers::pi_v<float> / 180;

// Fixes the kind to Straight and the taper to true, so callers choose only the path, the size and
// the colour.
J straight(std::string_view trail, glm::vec3 head, glm::vec3 dir, std::int32_t life, float width, std::uint64_t points,
           glm::vec3 colour, float speed) {
    J j = make_joint(jk::Straight{}, trail, head, dir, life, width, points);
    j.colour = colour;
    j.speed = speed;
    j.taper = true;  // flag pair (1, 0)
    return j;
}

struct HitRow {
    std::uint64_t action;
    float red, violet;
};
// Frames by action, one column for each twin. The columns agree for actions 5 to 7 and differ most
// at 8, where red lands at 5.2 and violet at 10.3.
constexpr HitRow HIT_FRAMES[] = {
    {3, 4.5f, 7.3f}, {4, 4.5f, 6.6f}, {5, 5.0f, 5.0f}, {6, 5.0f, 5.0f}, {7, 5.0f, 5.0f}, {8, 5.2f, 10.3f}, {9, 5.3f, 6.5f},
};

// The part of a hit that both twins share. g is the hit point, d the way the blow goes and s the
// sideways axis; d and s must belong together, since the sparks are spread by mixing them.
void common_burst(Scene& scene, Roll& roll, glm::vec3 g, glm::vec3 d, glm::vec3 s, glm::vec3 a_col) {
    Particle flash = part(FLARE01, g, 7, 2.6f);
    flash.colour = a_col * 1.6f;
    flash.fade_out = 4;
    flash.size_decay = 0.85f;
    (void)scene.push(flash);
    Particle shine = part("Effect/Shiny02.OZJ", g, 8, 1.6f);
    shine.size_step = 0.12f;
    shine.angle = 360 * roll.draw();
    shine.colour = glm::vec3(0.9f);
    shine.fade_out = 5;
    (void)scene.push(shine);
    for (int i = 0; i < 12; ++i) {
        const float fwd = roll.draw() + 0.5f, side = 2.4f * roll.draw() - 1.2f, up = 0.2f + 1.2f * roll.draw();
        // Normalising strips the length from the mix, so the draws above set only the direction,
        // and the speed comes from the next draw alone, between 4 and 10.
        const glm::vec3 dir = normalize_or(d * fwd + s * side + glm::vec3(0, 0, up), {0, 0, 1});
        Particle k = part("Effect/Spark03.OZJ", g, 16, 0);
        k.vel = dir * (4 + 6 * roll.draw());
        k.accel = {0, 0, -0.5f};
        k.size = 0.35f + 0.25f * roll.draw();
        k.colour = a_col * 1.3f;
        k.fade_out = 8;
        (void)scene.push(k);
    }
    for (int i = 0; i < 3; ++i) {
        const float x = 50 * roll.draw() - 25, y = 50 * roll.draw() - 25, z = 40 * roll.draw() - 20;
        Particle c = part("Effect/clud64.OZJ", g + glm::vec3(x, y, z), 26, 0);
        // Only the horizontal part of d is kept, so the smoke drifts with the blow without being
        // pushed up or down by it.
        c.vel = {2 * d.x, 2 * d.y, 0};
        c.damping = 0.9f;
        c.size = 0.7f + 0.3f * roll.draw();
        c.size_step = 0.02f;
        c.angle = 360 * roll.draw();
        c.colour = glm::vec3(0.6f);
        c.fade_out = 14;
        c.blend = Blend::Dark;
        (void)scene.push(c);
    }
}

void red_rays(Scene& scene, glm::vec3 g, glm::vec3 d, glm::vec3 s, std::uint64_t action) {
    static constexpr float ALL[] = {1, -1, 0};
    static constexpr float ONE[] = {1};
    static constexpr float OTHER[] = {-1};
    // The arrays have different lengths and so different types; turning each into a span gives the
    // conditional one common type. Action 3 strikes from one side, action 4 from the other, and
    // any other action uses both sides and the middle.
    const std::span<const float> offsets = action == 3 ? std::span<const float>(ONE)
                                           : action == 4 ? std::span<const float>(OTHER)
                                                         : std::span<const float>(ALL);
    for (float u : offsets) {
        // A side ray keeps a quarter of the forward direction, the middle one all of it. With d =
        // (1, 0, 0), s = (0, -1, 0) and u = 1, v is about (0.24, -0.97, 0), and the downward pull
        // below makes r about (0.18, -0.72, -0.67).
        const float a = u == 0 ? 1.0f : 0.25f;
        const glm::vec3 v = normalize_or(a * d + u * s, d);
        const glm::vec3 r = normalize_or({v.x, v.y, v.z - 0.9f}, {0, 0, -1});
        // Starts 110 back along the ray, so that its path leads through g. The two ribbons share
        // this path: a wide red one and a narrow pale one as its core.
        const glm::vec3 head = g - 110.0f * r;
        (void)scene.add_joint(straight("Effect/Flare02.OZJ", head, r, 7, 46, 7, {1.8f, 0.16f, 0.06f}, 34));
        (void)scene.add_joint(straight("Effect/Flare02.OZJ", head, r, 7, 14, 7, {1.0f, 0.75f, 0.6f}, 34));
    }
    Particle f = part("Effect/flareRed.OZJ", g, 8, 1.4f);
    f.colour = glm::vec3(0.8f);
    f.fade_out = 5;
    f.size_decay = 0.86f;
    (void)scene.push(f);
}

}  // namespace

// Any kind other than VIOLET reads the red column, and an action without a row gives 5. So action
// 9 gives 6.5 for violet and 5.3 for red, and action 2 gives 5 for both.
float hit_frame(std::uint16_t kind, std::uint64_t action) {
    for (const HitRow& r : HIT_FRAMES)
        if (r.action == action) return kind == VIOLET ? r.violet : r.red;
    return 5.0f;
}

Twin personality(bool ornate, Roll& roll) {
    Twin t;
    // All four draws are taken up front, in the same number for both sorts of twin, so the roll
    // moves on equally whichever is created. r3 feeds both strikes and sway: a twin that strikes
    // faster than its like also sways faster.
    const float r1 = roll.draw(), r2 = roll.draw(), r3 = roll.draw(), r4 = roll.draw();
    t.phase = TAU * r1;
    t.pace = ornate ? 1.08f + 0.22f * r2 : 0.76f + 0.14f * r2;
    t.strikes = ornate ? 1.0f + 0.12f * r3 : 0.9f + 0.08f * r3;
    t.bob = ornate ? 2.6f + 0.8f * r4 : 0.85f + 0.3f * r4;
    t.sway = ornate ? 1.5f + 0.6f * r3 : 0.45f + 0.2f * r3;
    return t;
}

float speed_factor(const Twin& t, std::uint64_t action, bool frenzy) {
    // Actions 0 to 2 use the pace, attacks the strike speed, and the rest play unscaled. Frenzy
    // multiplies whichever was chosen, so a pace of 1.2 becomes 1.74.
    const float f = action <= 2 ? t.pace : attacking(action) ? t.strikes : 1.0f;
    return frenzy ? f * 1.45f : f;
}

// Builds the body's offset from the personality and the time alone and stores nothing, so the same
// inputs give the same pose. Frenzy changes only the ornate twin; the other branch never reads k.
glm::mat4 hover(const Twin& w, bool ornate, bool frenzy, float t, float scale_z) {
    const float k = frenzy ? 1.6f : 1.0f;
    float lift, pitch, roll;
    if (ornate) {
        // The second sine is smaller, faster and differently phased, so the bob does not look like
        // one even swing. The lift stays within 9 * 1.35, about 12 either way.
        lift = 9 * (std::sin(w.phase + w.bob * k * t) + 0.35f * std::sin(1.7f * w.phase + 2.3f * w.bob * k * t));
        pitch = (frenzy ? 12.0f : 7.0f) + 3 * std::sin(w.phase + w.sway * k * t);
        // Here k widens the roll, from 5 to 8 degrees, and leaves its rate alone, unlike the lift
        // and the pitch, where it speeds up the swing.
        roll = 5 * k * std::sin(2 * w.phase + 0.8f * w.sway * t);
    } else {
        lift = 6 * std::sin(w.phase + w.bob * t);
        pitch = 1.5f * std::sin(w.phase + w.sway * t) - 1.5f;
        roll = 2 * std::sin(2 * w.phase + 0.7f * w.sway * t);
    }
    // The lift is divided by the vertical scale to cancel a scaling applied outside this matrix: a
    // lift of 6 at scale 1.5 becomes 4. The floor of 0.01 prevents a division by zero.
    const float s = std::max(scale_z, 0.01f);
    const glm::quat q = glm::angleAxis(pitch * RAD, glm::vec3(1, 0, 0)) * glm::angleAxis(roll * RAD, glm::vec3(0, 1, 0));
    // Read from right to left: move the point at height 90 to the origin, rotate, then move it
    // back with the lift added. The body thus tilts about that height, not about its feet; the
    // pivot itself only goes up and down.
    return glm::translate(glm::mat4(1.0f), {0, 0, 90 + lift / s}) * glm::mat4_cast(q) *
           glm::translate(glm::mat4(1.0f), {0, 0, -90});
}

// The first value says how many of the bones count. The zeros after them are filler and must not
// be read as bone 0; an action with no hand effect gives a count of 0.
std::pair<std::size_t, std::array<std::uint64_t, 2>> hands(const Profile& p, std::uint64_t action) {
    using H = std::pair<std::size_t, std::array<std::uint64_t, 2>>;
    if (p.ornate) {
        if (action == 3) return H{1, {p.bone_a, 0}};
        if (action == 4) return H{1, {p.bone_b, 0}};
        if (action == 8 || action == 9) return H{2, {p.bone_a, p.bone_b}};
    } else {
        if (action == 3 || action == 9) return H{2, {p.bone_a, p.bone_b}};
        if (action == 4) return H{1, {p.bone_b, 0}};
    }
    return H{0, {0, 0}};
}

// Never returns less than 1, even for a null model, an action out of range or one without keys, so
// callers can divide by it.
float frame_count(const vorn::Bmd* model, std::size_t a) {
    if (!model || a >= model->actions.size()) return 1;
    return float(std::max<std::size_t>(vorn::Bmd::loop_keys(model->actions[a]), 1));
}

namespace {

// The violet twin's two-handed blow (action 8): a wave, a ghost rising and a shock ring
// between its hands.
void violet_blow(Scene& scene, std::vector<Wave>& list, const StrikeAt& at) {
    add_wave(list, {at.point, {0.48f, 0.176f, 0.8f}, 120, 700, 22, 0});
    const glm::vec3 m = (at.bone_a + at.bone_b) * 0.5f;
    Particle gh = part("Effect/Ghosteffect02.OZJ", m + glm::vec3(0, 0, 40), 30, 2.2f);
    gh.rise = 1.5f;
    gh.size_step = 0.03f;
    gh.colour = {0.6f, 0.22f, 1.0f};
    gh.fade_out = 18;
    gh.fade_in = 4;
    (void)scene.push(gh);
    Particle sw = part("Effect/Shockwave.OZJ", m, 16, 0.8f);
    sw.size_step = 0.3f;
    sw.colour = {0.6f, 0.22f, 1.0f};
    sw.fade_out = 12;
    (void)scene.push(sw);
}

// The red twin's double blow (action 9): a flare and four dark puffs at each hand.
void red_blow(Scene& scene, Roll& roll, const StrikeAt& at) {
    for (glm::vec3 b : {at.bone_a, at.bone_b}) {
        Particle f = part("Effect/flareRed.OZJ", b, 8, 1.1f);
        f.colour = glm::vec3(0.8f);
        f.fade_out = 5;
        f.size_decay = 0.88f;
        (void)scene.push(f);
        for (int i = 0; i < 4; ++i) {
            Particle c = part("Effect/clud64.OZJ", b, 30, 0);
            // Drawn one after another so that x, y and z take their values in a fixed order. z
            // stays between 1 and 4, so the puffs always leave upward while scattering sideways.
            const float x = 6 * roll.draw() - 3, y = 6 * roll.draw() - 3, z = 1 + 3 * roll.draw();
            c.vel = {x, y, z};
            c.damping = 0.92f;
            c.size = 0.6f + 0.3f * roll.draw();
            c.size_step = 0.02f;
            c.angle = 360 * roll.draw();
            c.colour = glm::vec3(0.7f);
            c.fade_out = 15;
            c.blend = Blend::Dark;
            (void)scene.push(c);
        }
    }
}

// The violet twin's ground strike: two waves, a ring of dark puffs and, for action 3, the
// larger ones with three stones thrown up.
void violet_ground(Fxs& fxs, Roll& roll, std::vector<Wave>& list, const StrikeAt& at, const Profile& p) {
    Scene& scene = fxs.scene;
    const glm::vec3 pt = at.point;
    const bool three = at.action == 3;
    if (three) {
        add_wave(list, {pt, p.colour_a * 0.9f, 60, 620, 20, 0});
        add_wave(list, {pt, {0.36f, 0.18f, 0.5f}, 30, 360, 12, 0});
    } else {
        add_wave(list, {pt, p.colour_a * 0.6f, 60, 380, 14, 0});
        add_wave(list, {pt, {0.36f, 0.18f, 0.5f}, 30, 220, 12, 0});
    }
    // Twelve puffs stand about 0.52 radians apart and seven about 0.9. The jitter of 0.2 either
    // way cannot close those gaps, so the ring stays ordered.
    const int n = three ? 12 : 7;
    for (int i = 0; i < n; ++i) {
        const float a = TAU * float(i) / float(n) + (0.4f * roll.draw() - 0.2f);
        const glm::vec3 c_dir{std::cos(a), std::sin(a), 0};
        Particle c = part("Effect/clud64.OZJ", pt + 40.0f * c_dir + glm::vec3(0, 0, 25), 34, 0);
        c.vel = c_dir * (5 + 3 * roll.draw());
        c.damping = 0.9f;
        c.rise = 0.3f;
        c.size = 0.9f + 0.4f * roll.draw();
        c.size_step = 0.02f;
        c.angle = 360 * roll.draw();
        c.colour = glm::vec3(0.55f);
        c.fade_out = 18;
        c.blend = Blend::Dark;
        (void)scene.push(c);
    }
    if (!three) return;
    for (int i = 0; i < 3; ++i) {
        const std::string_view stone = roll.draw() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd";
        debris_as(fxs, roll, stone, pt, 0, std::nullopt, 1.0f);
    }
}

}  // namespace

// The order is the special blow, then the shared burst, then the twin's own part. A red strike
// ends with its rays. A violet action 4 ends with one sideways ribbon, while every other violet
// action, 8 included, goes on to the ground strike.
void strike(Fxs& fxs, Roll& roll, std::vector<Wave>& list, const StrikeAt& at) {
    Scene& scene = fxs.scene;
    const Profile& p = profile_of(at.kind);
    const glm::vec3 d = at.dir;
    // d turned a quarter clockwise as seen from above: (1, 0, 0) gives (0, -1, 0). It is as long
    // as the horizontal part of d, so a purely vertical d would leave no sideways axis.
    const glm::vec3 s{d.y, -d.x, 0};
    const glm::vec3 g = at.point + glm::vec3(0, 0, 100);
    if (at.kind == VIOLET && at.action == 8) violet_blow(scene, list, at);
    else if (at.kind == RED && at.action == 9) red_blow(scene, roll, at);
    common_burst(scene, roll, g, d, s, p.colour_a);
    if (at.kind == RED) return red_rays(scene, g, d, s, at.action);
    if (at.action == 4) {
        // Starts 140 to one side of the hit point and runs back across it, so the slash crosses in
        // front of the blow instead of following it.
        J j = straight("Effect/Flare02.OZJ", g + 140.0f * s, -s, 8, 70, 8, p.colour_a * 1.5f, 36);
        (void)scene.add_joint(j);
        return;
    }
    violet_ground(fxs, roll, list, at, p);
}

}  // namespace effects::twins
