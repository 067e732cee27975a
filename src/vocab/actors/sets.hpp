// The actors' system sets other modules order against: the server intake (readers of the
// actor records run after it) and the death handling (whatever it reads runs before it).
#pragma once

#include "engine/ecs/schedule.hpp"

namespace actors::sets {

// The set of actors::on_server: readers of the actor records order after it.
inline constexpr engine::ecs::SystemSet OnServer{"actors::OnServer"};
// The set of actors::deaths: the hit numbers it holds deaths for are shown before it.
inline constexpr engine::ecs::SystemSet Deaths{"actors::Deaths"};

}  // namespace actors::sets
