// The castle siege so far: whether the battle runs (read by the music), whether the castle
// crown is open (read by the actors), the castle's store tax (read by the NPC store) and
// whether the battle's interface is in use (read by the world map). Filled from the siege
// packets once they are decoded; until then nothing inserts it and readers take false, false,
// 0 and false.
// Header-only; the plug-in is a stand-in (main_plugins.hpp).
#pragma once

#include <cstdint>

namespace siege_war {

// Resource: the castle siege as this client last heard it.
struct Siege {
    bool running = false;        // the battle runs
    bool crown_open = false;     // while the crown is closed monster 216 is a trap
    std::uint8_t store_tax = 0;  // percent the castle adds to NPC store prices
    bool here = false;           // the battle's own interface is in use (Tab keeps the world map shut)
};

}  // namespace siege_war
