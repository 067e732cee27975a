// What the HUD tells other modules about fighting and loot: the hits it showed, the hits it
// holds back until the blow lands (and the set of systems that does it), and zen the hero
// picked up. Sounds and death timing read them. And what they tell the HUD: the drops the
// hero asked to pick up, so zen from them counts as loot.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ecs/schedule.hpp"

namespace hud {

// Message: a hit the HUD showed.
struct Struck {
    bool other = false;  // not the hero
    std::uint16_t target = 0;
    std::uint32_t damage = 0;  // damage plus shield damage
};

// Update set of the HUD's damage numbers, which hold hits back and release them; systems
// that read Held order themselves after it.
inline constexpr engine::ecs::SystemSet ShowHits{"hud::ShowHits"};

// Resource: hits held back until the blow or the spell visibly lands.
struct Held {
    struct Hit {
        std::uint16_t target = 0;
        std::vector<std::uint8_t> frame;
        float since = 0;  // engine seconds when held
        bool ready = false;
        std::uint32_t stamp = 0;
    };
    std::vector<Hit> hits;
};

// Message: zen that the hero picked up.
struct Looted {
    std::uint32_t zen = 0;
};

// Message: the hero asked the server for the drop `id` (fighting, the helper, the pet).
struct PickupAsked {
    std::uint16_t id = 0;
};

}  // namespace hud
