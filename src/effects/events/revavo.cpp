// Revavo's bubbles from the heads of the player characters.
#include "effects/events/revavo.hpp"

#include <cmath>

#include "effects/engine/poses.hpp"
#include "engine/log/log.hpp"

namespace effects {

using engine::ecs::Res;
using engine::ecs::ResMut;

namespace {

constexpr std::size_t HEAD_BONE = 20;
constexpr glm::vec3 HEAD_OFFSET{0, 20, -10};
// Counted in effect ticks: bubbles rise during the first 25 of every 250.
constexpr std::uint32_t CYCLE = 250, RISING = 25;

}  // namespace

// The fade test comes first, so it also covers a hero without an actor record. No record, or a
// record without a kind, counts as a player.
bool breathes(const actors::Actor* actor, const assets::Fade* fade) {
    if (fade && fade->alpha < 0.01f) return false;
    return !actor || !actor->kind;
}

Particle bubble(Roll& roll, glm::vec3 at) {
    const float rs = roll.draw(), rl = roll.draw();
    Particle p;
    p.texture = "Object8/drop01.OZJ";
    p.wobble = true;
    p.wobble_xy = 25;
    p.wobble_z = 2.5f;
    // Life is a whole number from 30 to 39 for draws below 1, and size runs in steps of 0.03 from
    // 0.12 to 0.27.
    p.life = 30 + std::int32_t(std::floor(10 * rl));
    p.size = 0.03f * std::floor(6 * rs + 4);
    p.pos = at;
    return p;
}

void revavo_bubbles(Fxs fxs, Res<Clock> clock, ResMut<Roll> roll, Characters characters) {
    if (fxs.map.number != REVAVO_MAP || clock->ticks == 0) return;
    for (std::uint32_t i = 1; i <= clock->ticks; ++i) {
        // Gives each tick of this frame its own place in the cycle, so a slow frame skips none.
        // With total 1003 and 3 ticks, c is 1, 2, then 3.
        const std::uint32_t c = (clock->total - clock->ticks + i) % CYCLE;
        if (c == 0) engine::log::info("effects: revavo bubbles from {} heads", characters.count());
        if (c >= RISING) continue;
        for (auto [t, animated, actor, fade] : characters) {
            if (!breathes(actor, fade)) continue;
            (void)fxs.scene.push(bubble(*roll, bone(animated, t, HEAD_BONE, HEAD_OFFSET)));
        }
    }
}

}  // namespace effects
