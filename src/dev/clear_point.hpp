// Where "over NAME" puts the pointer: a point of the figure on which the game's own pick takes
// it, so the click lands on the one named and not on a monster standing in front of it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "combat/hover.hpp"

namespace dev {

// The first of `rays` (through the named figure's points, best first) on which the pick
// takes `target`; none when something else, or the hero standing at `hero`, takes each.
std::optional<std::size_t> clear_ray(engine::ecs::Entity target, std::span<const combat::PickRay> rays,
                                     std::span<const combat::PickActor> picks,
                                     std::optional<glm::vec3> hero = std::nullopt);

}  // namespace dev
