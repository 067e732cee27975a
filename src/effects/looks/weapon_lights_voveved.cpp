// effects::voveved_lights: the composed glow of the five fortress weapons, many one-tick
// sprites along blades and shafts, some turning with the effect time. The fiery sword's drop
// runs down its blade on a state shared by every such sword in view.
#include <cmath>

#include "effects/looks/looks.hpp"
#include "effects/looks/weapon_lights.hpp"

namespace effects {

namespace {

// Composes each weapon's glow from sprites at fixed bones, chosen by group and index. Sines of the
// time drive brightness, a wrapped angle drives rotation, and the shared roll adds jitter to
// sizes. Just the fiery sword carries something from tick to tick, the drop its caller passes in;
// the other glows follow from the tick alone.
constexpr std::string_view SHINY02 = "Effect/Shiny02.OZJ";
constexpr std::string_view MAGIC_GROUND = "Effect/Magic_Ground1.OZJ";

// The rate is in degrees per millisecond: 0.216 makes a full turn in about 1.67 seconds, and at
// 2000 ms gives 432, wrapped to 72.
float turned(float t_ms, float rate) { return std::fmod(rate * t_ms, 360.0f); }

void pale_sword(WeaponTick& w) {
    // A cycle lasts about 16 ms, so this shows as a flicker rather than a slow pulse.
    const float s = std::sin(0.4f * w.t_ms);
    const glm::vec3 grey = glm::vec3(0.6f) * w.fade;
    w.put_at(2, {0, 0, 3}, "Effect/Impack03.OZJ", 0.45f, grey);
    w.put_at(2, {0, 0, -3}, "Effect/Impack03.OZJ", 0.45f, grey);
    w.put_at(2, {}, SHINY02, 0.7f, grey);
    // A draw of 0.5 gives 50 / 180 + 0.5, about 0.78; the sizes run from 0.5 to 1.05.
    const float size = std::trunc(100 * w.roll.draw()) / 180 + 0.5f;
    w.put_at(2, {}, SHINY02, size, grey, turned(w.t_ms, 0.216f));
    w.put_at(2, {}, FLARE01, 3.0f, glm::vec3(0.6f + 0.25f * s) * w.fade);
}

// The drop moves 1.5 units a call and is tested before it moves, so it reaches 21 after 14 steps
// and restarts on the next call. The restart picks one of bones 2 to 6 and is the only branch that
// takes a draw. Each call counts, so two swords sharing the state move it twice in a tick.
void advance(Drop& drop, Roll& roll) {
    if (drop.f >= 20) {
        drop.n = std::size_t(std::trunc(5 * roll.draw())) + 2;
        drop.f = 0;
    } else {
        drop.f += 1.5f;
    }
}

void fiery_sword(WeaponTick& w, Drop& drop) {
    const float s = std::sin(0.7f * w.t_ms), s4 = std::sin(0.4f * w.t_ms);
    const float m2 = turned(w.t_ms, 0.216f);
    w.put_at(1, {}, FLARE01, 1.0f, glm::vec3(1.0f, 0.1f, 0) * w.fade);
    const float size = std::trunc(30 * w.roll.draw()) / 60 + 0.2f;
    w.put_at(1, {}, "Effect/impack01.OZJ", size, glm::vec3(0.4f + 0.2f * s, 0.2f, 0) * w.fade, m2);
    // Comes after the size draw and before the two drop sprites, which therefore show the new
    // place, at offset 0 right after a restart.
    advance(drop, w.roll);
    w.put_at(drop.n, {0, drop.f, 0}, "Effect/waterFall4.OZJ", 0.7f, glm::vec3(0.7f - 0.2f * s, 0, 0) * w.fade);
    w.put_at(drop.n, {0, drop.f, 0}, "Effect/waterFall2.OZJ", 0.3f, glm::vec3(0.1f) * w.fade);
    for (std::size_t n = 2; n <= 6; ++n) w.put_at(n, {}, FLARE01, 1.1f, glm::vec3(1.0f + 0.25f * s4, 0.1f, 0) * w.fade);
}

void golden_axe(WeaponTick& w) {
    // Swings between -0.2 and 0.4 in about 3.1 seconds, taking red from 0.6 to 1.2.
    const float q = 0.3f * std::sin(0.002f * w.t_ms) + 0.1f;
    const float size = std::trunc(10 * w.roll.draw()) / 30 + 1.7f;
    w.put_at(1, {}, SHINY02, size, glm::vec3(q + 0.8f, q + 0.5f, q + 0.1f) * w.fade);
    w.put_at(1, {}, FLARE01, 3.0f, glm::vec3(0.7f, 0.5f, 0.3f) * w.fade);
    w.put_at(2, {}, FLARE01, 1.5f, glm::vec3(0.8f, 0.6f, 0.4f) * w.fade);
    w.put_at(3, {}, FLARE01, 1.2f, glm::vec3(0.8f, 0.6f, 0.4f) * w.fade);
}

void green_bow(WeaponTick& w) {
    for (std::size_t n : {10u, 28u, 34u, 16u}) {
        const auto at = w.at_bone(n);
        // A missing bone takes no draws here, unlike the staff's head rows below, so the later
        // numbers depend on the model.
        if (!at) continue;
        w.put(FLARE01, *at, 1.2f, glm::vec3(0, 0.7f, 0) * w.fade);
        if (!(w.roll.draw() < 0.25f)) continue;
        Particle p = sprite("Effect/Spark03.OZJ", *at, 0, glm::vec3(0.3f, 0.9f, 0.2f) * w.fade);
        p.life = 30;
        // Gives -4 to -1, so these sparks always drift towards negative x.
        p.vel.x = std::floor(4 * w.roll.draw()) - 4;
        p.vel.y = std::floor(4 * w.roll.draw());
        p.vel.z = std::floor(4 * w.roll.draw());
        p.size = std::floor(5 * w.roll.draw()) / 10 + 0.4f;
        p.size_step = -0.01f;
        p.colour_decay = 0.952381f;
        (void)w.scene.push(p);
    }
}

void green_staff(WeaponTick& w) {
    const float g = 0.9f + 0.2f * std::sin(0.7f * w.t_ms);
    const float m1 = turned(w.t_ms, 0.144f), m2 = turned(w.t_ms, 0.216f);
    // A tiny size jitter, from 0 to 0.018 in steps of 0.002.
    const auto t10 = [&w] { return std::trunc(10 * w.roll.draw()) / 500; };
    const auto c = [&w](glm::vec3 colour) { return colour * w.fade; };
    // The head's rows need the tenth bone; their draws are made either way, so the later rows
    // see the same numbers whatever the model.
    const bool head = w.held.rest.size() >= 10;
    float t = t10();
    if (head) w.put_at(9, {}, FLARE01, t + 0.3f, c({0.7f, 0.7f, 0.7f}));
    t = t10();
    if (head) w.put_at(9, {}, FLARE01, t + 4.0f, c({0.2f, g, 0.2f}));
    const float shine = std::trunc(30 * w.roll.draw()) / 60 + 1.2f;
    if (head) w.put_at(9, {}, SHINY02, shine, c({0.4f, g - 0.1f, 0.4f}), -m1);
    t = t10();
    if (head) w.put_at(9, {}, MAGIC_GROUND, t + 0.25f, c({0.6f, 1.0f, 0.6f}), m2);
    // Lights two runs of bones in step, 5 to 8 and 10 to 13.
    for (std::size_t k = 0; k < 4; ++k) {
        w.put_at(5 + k, {}, FLARE01, 0.2f, c({0.1f, 0.8f, 0.1f}));
        w.put_at(10 + k, {}, FLARE01, 0.3f, c({0.5f, 0.5f, 0.5f}));
    }
    // Reuses the jitter drawn for the head's last row; a fresh draw here would shift the sequence.
    w.put_at(4, {}, SHINY02, t + 0.6f, c({0.1f, 0.8f, 0.1f}), m2);
    // This one draw serves the four sprites on bone 2, so their sizes shift together.
    t = t10();
    w.put_at(2, {}, MAGIC_GROUND, t + 0.15f, c({0.6f, 1.0f, 0.6f}), m2);
    w.put_at(2, {}, FLARE01, t + 0.7f, c({0.8f, 0.8f, 0.8f}), -m2);
    w.put_at(2, {}, SHINY02, t + 0.5f, c({0.1f, 1.0f, 0.1f}), m2);
    w.put_at(2, {}, FLARE01, t + 2.0f, c({0.2f, g, 0.2f}));
}

}  // namespace

// Names the same five pairs as the chain in voveved_lights, so a new kind has to go into both, and
// into the monsters' list if they are to show it.
bool is_voveved(std::uint8_t group, std::uint16_t index) {
    return (group == 0 && (index == 24 || index == 25)) || (group == 2 && index == 15) || (group == 4 && index == 22) ||
           (group == 5 && index == 13);
}

bool voveved_lights(WeaponTick& w, Drop& drop) {
    const std::uint8_t g = w.held.group;
    const std::uint16_t i = w.held.index;
    if (g == 0 && i == 24) pale_sword(w);
    else if (g == 0 && i == 25) fiery_sword(w, drop);
    else if (g == 2 && i == 15) golden_axe(w);
    else if (g == 4 && i == 22) green_bow(w);
    else if (g == 5 && i == 13) green_staff(w);
    else return false;
    // Reached only when a kind matched; any other has returned false without a sprite or a draw.
    return true;
}

}  // namespace effects
