// The castle siege as other subsystems read it: whether the battle runs (the music), whether
// the castle crown is open (the actors), the castle's store tax (the NPC store) and whether the
// battle's interface is in use (the world map), and whether the throne seats the hero. The siege plug-ins fill it (siege_war the
// battle, siege the store tax); without them readers take false, false, 0 and false.
// Header-only.
#pragma once

#include <cstdint>

namespace siege_war {

// Resource: the castle siege as this client last heard it.
struct Siege {
    bool running = false;        // the battle runs
    bool crown_open = false;     // while the crown is closed monster 216 is a trap
    std::uint8_t store_tax = 0;  // percent the castle adds to NPC store prices
    bool here = false;           // the battle's own interface is in use (Tab keeps the world map shut)
    friend constexpr bool operator==(const Siege&, const Siege&) = default;
};

// Resource: whether the castle throne seats the hero (the hero's control reads it). The siege
// plug-in keeps it from the guild record; without it nobody sits.
struct Throne {
    bool seats = false;
    friend constexpr bool operator==(const Throne&, const Throne&) = default;
};

}  // namespace siege_war
