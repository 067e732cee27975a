// The lights of bows and crossbows, drawn by code along their limbs and strings, and the sparks
// that three blades throw behind a running bearer. Both run inside the held-weapon pass, one
// weapon and one tick at a time; the still sprites are bound to the bearer's bone afterwards.
#include <cmath>
#include <numbers>

#include "effects/looks/looks.hpp"
#include "effects/looks/weapon_lights.hpp"

namespace effects {

namespace {

// Lights bows and crossbows with one-tick sprites, and throws sparks that outlive the tick. The
// held index picks the pattern, and bone points pass through the weapon's rest pose and then its
// world matrix, with missing bones skipped. Random values come from the one roll carried by the
// tick, so adding, dropping or reordering a draw changes whatever is drawn after it.
constexpr std::string_view SHINY02 = "Effect/Shiny02.OZJ";
// A crossbow held on this bone loses its rail flares, and the pulsing one its lights at bone 9.
constexpr std::size_t BACK_BONE = 47;

// Applies the fade itself, so callers pass a colour that carries only the flicker.
void sparkles(WeaponTick& w, std::initializer_list<std::size_t> bones, glm::vec3 colour) {
    for (std::size_t n : bones) w.put_at(n, {}, SHINY02, 1, colour * w.fade);
}

// Six flares down the crossbow's rail.
void rail(WeaponTick& w, float z, glm::vec3 c) {
    // Returning before the draw means a crossbow on this bone takes no number from the shared
    // sequence.
    if (w.held.bone == BACK_BONE) return;
    // One draw serves all six flares, so they flicker together.
    const float f = 0.7f + 0.3f * w.roll.draw();
    for (int i = 0; i < 6; ++i) w.put(FLARE01, w.at({0, -20.0f * float(i), z}), 2, c * f * w.fade);
}

void pulsing_crossbow(WeaponTick& w) {
    // s1 takes about 6.3 seconds a cycle and s2 about 0.63. The flare size therefore swells slowly
    // between 0 and 1.6 while the shine swings quickly.
    const float s1 = std::sin(0.001f * w.t_ms), s2 = std::sin(0.01f * w.t_ms);
    const float size0 = 0.8f * (s1 + 1);
    const glm::vec3 c = glm::vec3(3 * w.fl, w.fl, w.fl) * w.fade;
    w.put_at(6, {}, FLARE01, size0, c);
    w.put_at(2, {}, FLARE01, size0, c);
    // Guards the dereference below: with fewer than ten bones, at_bone(9) gives none.
    if (w.held.rest.size() < 10 || w.held.bone == BACK_BONE) return;
    const glm::vec3 p = *w.at_bone(9, {10, 0, 0});
    const float q = w.fade * (0.3f * s1 + 0.3f);
    w.put(FLARE01, p, size0, glm::vec3(q));
    // The two shines share a point and turn in opposite directions.
    w.put(SHINY02, p, 0.8f, {3 * q, q, q}, 360 - 360 * s2);
    w.put(SHINY02, p, 0.8f, {3 * q, q, q}, 360 * s2);
}

// A spark thrown from held bone `n`: four fresh draws for its motion and size.
void bow_spark(WeaponTick& w, std::size_t n) {
    const auto at = w.at_bone(n);
    if (!at) return;
    Particle p = sprite("Effect/Spark03.OZJ", *at, 0, glm::vec3(0.8f, 0.8f, 0.2f) * w.fade);
    p.life = 30;
    // For draws from 0 up to 1 this gives whole steps from -4 to 3, while y and z get 0 to 3.
    p.vel.x = std::floor(8 * w.roll.draw()) - 4;
    p.vel.y = std::floor(4 * w.roll.draw());
    p.vel.z = std::floor(4 * w.roll.draw());
    p.size = 1 + std::floor(5 * w.roll.draw()) / 10;
    p.size_step = -0.04f;
    p.colour_decay = 0.952381f;
    (void)w.scene.push(p);
}

void sparking_bow(WeaponTick& w) {
    // A single draw decides for both bones, so their sparks come in the same tick.
    if (w.roll.draw() < 0.5f)
        for (std::size_t n : {4u, 12u}) bow_spark(w, n);
    const glm::vec3 c = glm::vec3(0.5f, 0.5f, 0.1f) * w.fade;
    w.put_at(7, {}, FLARE01, 2, c);
    w.put_at(15, {}, FLARE01, 2, c);
    for (float size : {0.8f, 1.3f, 2.0f}) w.put_at(0, {20, 0, 0}, FLARE01, size, glm::vec3(1, 1, 0.4f) * w.fade);
}

}  // namespace

std::optional<glm::vec3> WeaponTick::at_bone(std::size_t n, glm::vec3 v) const {
    if (n >= held.rest.size()) return std::nullopt;
    return at(glm::vec3(held.rest[n] * glm::vec4(v, 1.0f)));
}

void WeaponTick::put(std::string_view texture, glm::vec3 where, float size, glm::vec3 colour, float angle) {
    Particle p = sprite(texture, where, size, colour);
    p.angle = angle;
    (void)scene.push(p);
}

void WeaponTick::put_at(std::size_t n, glm::vec3 v, std::string_view texture, float size, glm::vec3 colour,
                        float angle) {
    if (const auto p = at_bone(n, v)) put(texture, *p, size, colour, angle);
}

// The result does not say whether anything was drawn: the rail and pulsing kinds draw their lights
// and still return false.
bool bow_lights(WeaponTick& w) {
    const float fl = w.fl;
    switch (w.held.index) {
    case 4:
    case 5: sparkles(w, {2, 6}, {fl, 0.6f * fl, 0.2f * fl}); return true;
    case 6: sparkles(w, {13, 14, 15, 16, 17, 18}, {0.6f * fl, fl, 0.8f * fl}); return true;
    case 13: rail(w, -20, {0.2f, 0.4f, 0.6f}); return false;
    case 14: rail(w, -20, {0.6f, 0.4f, 0.2f}); return false;
    case 16: rail(w, -10, {0.4f, 0.6f, 1.0f}); return false;
    case 17: sparkles(w, {5, 6, 7, 8, 13, 14, 15, 16, 17, 18}, glm::vec3(0.5f, 0.5f, 0.8f) * fl); return true;
    case 19:
        for (std::size_t n = 1; n <= 5; ++n) {
            const glm::vec3 c = glm::vec3(0.5f, 0.5f, 0.8f) * fl * w.fade;
            w.put_at(n, {0, 0, 10}, SHINY02, 1, c);
            // The last bone's flare is plain white and leaves out the flicker.
            w.put_at(n, {0, 0, 10}, FLARE01, 2, n == 5 ? glm::vec3(w.fade) : c);
        }
        return true;
    case 20: pulsing_crossbow(w); return false;
    case 21: sparking_bow(w); return true;
    default: return false;
    }
}

// The group is not checked and the index only chooses the bone, so the caller must pass just the
// three swords. The action is tested before the first draw, so a bearer who is not running takes
// no number.
bool running_sparks(WeaponTick& w, std::size_t action) {
    if (action != RUN_ACTION) return false;
    if (!(w.roll.draw() < 0.5f)) return false;
    const auto bone = w.at_bone(w.held.index == 25 ? 6 : 1);
    if (!bone) return false;
    const float r1 = w.roll.draw(), r2 = w.roll.draw();
    const glm::vec3 o = *bone + glm::vec3(30 * r1 - 15, 30 * r2 - 15, 20);
    const glm::vec3 ahead = w.facing * glm::vec3(0, 1, 0);
    // The heading is flattened to the ground, with a fallback for a facing that has no horizontal
    // part.
    const glm::vec3 d = normalize_or(glm::vec3(ahead.x, ahead.y, 0), {0, 1, 0});
    // Each pass makes eight draws, three for the joint and five for the particle, so their order
    // matters to later looks.
    for (int i = 0; i < 4; ++i) {
        // A pitch within 30 degrees of level. At 30 degrees the direction is 0.866 of d with z
        // 0.5, still of unit length.
        const float a = glm::radians(60 * w.roll.draw() - 30);
        J j = make_joint(jk::Straight{}, "Effect/Spark01.OZJ", o, {std::cos(a) * d.x, std::cos(a) * d.y, std::sin(a)},
                         std::int32_t(7 * w.roll.draw() + 8), 2, 2);
        j.speed = 6 + 19 * w.roll.draw();
        (void)w.scene.add_joint(j);

        const float b = 2 * std::numbers::pi_v<float> * w.roll.draw();
        Particle p = sprite("Effect/Spark02.OZJ", o, 0);
        p.life = std::int32_t(15 * w.roll.draw() + 24);
        p.vel = glm::vec3(-std::sin(b), std::cos(b), 0) * (2.0f + 1.9f * w.roll.draw());
        p.rise = 6 + 15 * w.roll.draw();
        p.rise_accel = -2;
        p.size = 0.4f + 0.3f * w.roll.draw();
        p.fade_out = 16;
        p.bounce = true;
        (void)w.scene.push(p);
    }
    return true;
}

}  // namespace effects
