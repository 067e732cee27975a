// What other subsystems use of the fighting's arrows: nocking a shot (combat::Nock, arrow.hpp),
// the Triple Shot volley and the swing sound of a look block. The fighting's plug-in
// (plugin.hpp) releases each nock at its shooter's frame and flies the arrow.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/arrow.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/ecs/fwd.hpp"
#include "net/event.hpp"

namespace combat {

// Triple Shot: one nock per volley angle (skill 24) from `start` toward `aim`; the last one.
engine::ecs::Entity volley(engine::ecs::Commands& commands, const net::WornSet& look, engine::ecs::Entity shooter,
                           glm::vec3 start, glm::vec3 aim);
// The volley's angles in degrees: four for the crossbows 18, 19 and the bow 22, else three.
std::vector<float> volley_angles(const net::WornSet& look);

// The sound of one swing with `look` in hand; `roll` is a draw of the shared effect random
// state in [0, 1). None with both hands empty.
std::optional<std::string_view> swing_sound(const net::WornSet& look, float roll);

}  // namespace combat
