// The windows' system sets other modules order against.
#pragma once

#include "engine/ecs/schedule.hpp"

namespace windows::sets {

// The set of windows::pointer (PreUpdate): readers of PointerOverUi that look at the same
// frame's pointer run after it.
inline constexpr engine::ecs::SystemSet Pointer{"windows::Pointer"};

}  // namespace windows::sets
