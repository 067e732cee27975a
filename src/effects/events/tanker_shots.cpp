// The fortress event's tanker shots: each message becomes a shot of kind 17 from its shooter's
// side onto the tile it names.
#include "effects/events/tanker_shots.hpp"

#include <glm/geometric.hpp>

#include "effects/engine/fx.hpp"
#include "engine/log/log.hpp"

namespace effects {

std::pair<glm::vec3, glm::vec3> tanker_start(glm::vec3 target, std::uint8_t shooter) {
    const glm::vec3 off = shooter == 62 ? glm::vec3(-800, 0, 800) : shooter == 183 ? glm::vec3(800, 0, 800) : glm::vec3(0, 800, 800);
    const glm::vec3 start = target + off;
    // Aimed 100 above the tile: the shot lands once it is below 80, so it comes down on the tile.
    return {start, glm::normalize(target + glm::vec3(0, 0, 100) - start)};
}

void tanker_shots(Fxs fxs, engine::ecs::MessageReader<TankerShot> shots) {
    for (const TankerShot& s : shots.read()) {
        const float x = float(s.x) * 100 + 50, y = float(s.y) * 100 + 50;
        const auto [start, dir] = tanker_start({x, y, fxs.map.terrain.height_at(x, y)}, s.shooter);
        (void)spawn_fx(fxs, kinds::TankerShot{}, 60, start, dir);
        engine::log::debug("effects: tanker shot {} at tile {} {}", s.shooter, s.x, s.y);
    }
}

}  // namespace effects
