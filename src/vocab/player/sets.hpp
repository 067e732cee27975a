// The hero's system sets other modules order against: click-to-move, which the pet's right
// click runs before so that a click given as a raven order is not also the hero's, and the
// hero's control, which walks the path the fight loop and the NPC walk lay before it.
#pragma once

#include "engine/ecs/schedule.hpp"

namespace player::sets {

// The set of player::click_to_move.
inline constexpr engine::ecs::SystemSet ClickToMove{"player::ClickToMove"};
// The set of player::control.
inline constexpr engine::ecs::SystemSet Control{"player::Control"};

}  // namespace player::sets
