// The small world's Vazav: the hero's pet slot.
#include "support/server/founder_pet_world.hpp"

#include <algorithm>

namespace testserver {

void carry_vazav(std::vector<Carried>& items) {
    std::erase_if(items, [](const Carried& c) { return c.slot == WORLD_VAZAV.slot; });
    items.push_back(WORLD_VAZAV);
}

}  // namespace testserver
