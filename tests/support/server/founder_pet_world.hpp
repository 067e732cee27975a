// The Vazav of the small world: with WorldOptions::vazav the hero enters wearing the pet that
// fetches drops in the pet slot (in place of the Imp), so his panda fetches the zen the
// monsters leave. Part of the small world (world.hpp).
#pragma once

#include <vector>

#include "support/server/world.hpp"

namespace testserver {

inline constexpr Carried WORLD_VAZAV{WORLD_PET_SLOT, 13, 80, 0, 255};

// The hero's items with the Vazav in the pet slot.
void carry_vazav(std::vector<Carried>& items);

}  // namespace testserver
