// Vazeri's flashes and bolts under the islands.
#include "effects/events/vazeri.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/records.hpp"
#include "engine/log/log.hpp"

namespace effects {

using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::render::Transform;

namespace {

// Rolls once per effect tick for a flash of terrain light near the hero and, on a further roll,
// throws two bolts between one pair of ends. heaven gates on the map and the hero and calls
// one_tick for each tick; bolt_ends turns a table row into world points. A failed roll returns
// early, so the number of draws taken from the shared roll varies from tick to tick.
constexpr float HALF_ROOT2 = 0.70710677f;

void one_tick(Fxs& fxs, Roll& roll, glm::vec3 hero) {
    if (!(roll.draw() < 0.02f)) return;
    const float r1 = roll.draw(), r2 = roll.draw();
    // Four brightness steps: for draws below 1, u is 0.20, 0.25, 0.30 or 0.35, so red and green
    // run from 0.06 to 0.105.
    const float u = 0.05f * std::floor(4 * r1 + 4);
    fxs.scene.light(TerrainLight{hero.x + 300 * r2 - 150, hero.y, fxs.scene.tick, {0.3f * u, 0.3f * u, 0.081f * u}, 2.0f});
    if (!(roll.draw() < 0.2f)) return;
    const auto i = std::size_t(std::floor(4 * roll.draw()));
    // The clamp keeps an index of 4, from a draw of exactly 1, inside the table.
    const auto [head, end] = bolt_ends(BOLT_PLACES[std::min<std::size_t>(i, 3)], hero);
    const glm::vec3 dir = normalize_or(end - head, {0, -1, 0});
    for (int bolt = 0; bolt < 2; ++bolt) {
        const float rw = roll.draw(), rs = roll.draw();
        const float w = std::floor(10 * rw + 40);
        J j = make_joint(jk::Bolt{end, 700 / w, 60, std::nullopt}, "Effect/JointThunder01.OZJ", head, dir, 20, w, 50);
        j.fade = Fade{15, 1.3f};
        j.speed = 20 * rs + 80;
        j.scroll = true;
        (void)fxs.scene.add_joint(j);
    }
    engine::log::info("effects: Vazeri thunder at [{:.0f}, {:.0f}, {:.0f}] to [{:.0f}, {:.0f}, {:.0f}]", head.x, head.y,
                      head.z, end.x, end.y, end.z);
}

}  // namespace

std::pair<glm::vec3, glm::vec3> bolt_ends(const BoltPlace& place, glm::vec3 hero) {
    const glm::vec2 o = place.offset;
    // Turns the offset by -45 degrees: the first row's (-400, -1000) becomes about (-990, -424).
    const glm::vec2 k{HALF_ROOT2 * (o.x + o.y), HALF_ROOT2 * (o.y - o.x)};
    const glm::vec2 centre = glm::vec2(hero) + (place.mirrored ? -k : k);
    const float a = glm::radians(place.angle);
    const glm::vec2 e{place.half.x * std::cos(a) - place.half.y * std::sin(a),
                      place.half.x * std::sin(a) + place.half.y * std::cos(a)};
    const float z = hero.z - 300;
    return {{centre + e, z}, {centre - e, z}};
}

void heaven(Fxs fxs, Res<Clock> clock, ResMut<Roll> roll, Query<const Transform, With<player::Player>> heroes) {
    if (fxs.map.number != VAZERI_MAP) return;
    const Transform* hero = heroes.try_single();
    if (!hero) return;
    // One roll per elapsed tick keeps the odds independent of the frame rate.
    for (std::uint32_t i = 0; i < clock->ticks; ++i) one_tick(fxs, *roll, hero->translation);
}

}  // namespace effects
