// effects::drop_shine and effects::gold_motes: two ambient looks of free sprites. Every drop on
// the ground twinkles once every 48 effect ticks at its own moment; every gilded character
// gives off golden motes that rise and fade. Only a one-time log flag is kept.
#include <cmath>
#include <numbers>

#include "effects/looks/marks.hpp"
#include "engine/log/log.hpp"
#include "vocab/player/player.hpp"

namespace effects {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr std::string_view SHINY = "Effect/Shiny01.OZJ";

// One sprite whose size comes from the wave alone: the wave base is 0, so `amplitude` sets how
// large the star gets. Both stars of a twinkle share the 18-tick life and so end together.
Particle star(glm::vec3 at, float amplitude, float angle, float spin) {
    Particle p;
    p.texture = SHINY;
    p.pos = at;
    p.life = 18;
    p.size = 1;
    p.size_wave = true;
    p.size_wave_amp = amplitude;
    p.size_wave_base = 0;
    p.angle = angle;
    p.spin = spin;
    return p;
}

void twinkle(Fxs& fxs, Roll& roll, const drops::Drop& d) {
    const glm::vec3 centre = player::tile_centre(d.tile.x, d.tile.y, 0);
    const float x = centre.x, y = centre.y;
    const float h = fxs.map.terrain.height_at(x, y);
    // Three draws per twinkle place both stars at one shared point, 16 to 48 units from the tile
    // centre and 46 to 78 above the terrain. With r1 = 0.25 and r2 = 0.5 that is 32 units along
    // +y.
    const float r1 = roll.draw(), r2 = roll.draw(), r3 = roll.draw();
    const float phi = 2 * std::numbers::pi_v<float> * r1, r = 16 + 32 * r2;
    const glm::vec3 at{x + r * std::cos(phi), y + r * std::sin(phi), h + 46 + 32 * r3};
    (void)fxs.scene.push(star(at, 1.0f, 0, 0));
    (void)fxs.scene.push(star(at, 0.75f, 45, -12));
}

}  // namespace

void drop_shine(Res<Clock> clock, Fxs fxs, LyingDrops drops, ResMut<Roll> roll, Local<bool> announced) {
    const std::uint32_t n = clock->ticks, total = clock->total;
    if (!*announced && n > 0 && !drops.empty()) {
        *announced = true;
        log::debug("effects: drops on the ground twinkle ({} now)", drops.count());
    }
    for (std::uint32_t i = 1; i <= n; ++i) {
        // Replays the ticks this run covers, oldest first: total 100 and n 3 give stamps 98, 99
        // and 100. Testing only `total` would miss a drop whose moment fell on 98 or 99.
        const std::uint32_t stamp = total - n + i;
        for (const drops::Drop& d : drops)
            if (twinkles(stamp, d.id)) twinkle(fxs, *roll, d);
    }
}

void gold_motes(Res<Clock> clock, ResMut<Scene> scene, GildedBodies gilded, ResMut<Roll> roll) {
    const std::uint32_t n = clock->ticks;
    for (std::uint32_t i = 0; i < n; ++i)
        for (auto [e, g] : gilded) {
            (void)g;
            // An 8% chance per body and tick, about one mote every 12.5 ticks. A miss uses one
            // draw, a hit five.
            if (!(roll->draw() < 0.08f)) continue;
            const float r1 = roll->draw(), r2 = roll->draw(), r3 = roll->draw(), r4 = roll->draw();
            Particle p;
            p.anchor = Anchor::entity(e);
            p.texture = SHINY;
            p.life = 45;
            // An offset from the anchored entity, not a world point: up to 30 units sideways and
            // 10 to 50 up.
            p.pos = {60 * r1 - 30, 60 * r2 - 30, 40 * r3 + 10};
            p.rise = 0.8f + 0.7f * r4;
            p.rise_accel = -0.03f;
            p.size = 0.4f;
            p.size_wave = true;
            p.size_wave_amp = 0.15f;
            p.size_wave_base = 0.3f;
            p.colour = {0.7f, 0.56f, 0.21f};
            p.fade_out = 15;
            (void)scene->push(p);
        }
}

}  // namespace effects
