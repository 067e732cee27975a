// What the tower event of Daredor shares with the effects: the event's state as the server last
// reported it (daredor::DaredorState) and the Zodo scene effect the event asks for
// (daredor::ZodoFx). Written only by the tower event's module (src/daredor).
#pragma once

#include <cstdint>

namespace daredor {

// The boss map of the tower event; every map-bound rule tests the current map against it.
inline constexpr std::uint16_t BOSS_MAP = 39;

// Resource: the tower event's open flag, state and detail as last reported.
struct DaredorState {
    bool tower_open = false;  // the tower of refinement is open (state 4, detail 1 or 2)
    std::uint8_t state = 0;
    std::uint8_t detail = 0;
    friend constexpr bool operator==(const DaredorState&, const DaredorState&) = default;
};

// Message: one Zodo scene effect to play (written only while the hero is on the boss map).
enum class ZodoFx : std::uint8_t {
    Storm = 0,
    StoneRain = 1,
    Explode = 2,  // Zodo's death
};

}  // namespace daredor
