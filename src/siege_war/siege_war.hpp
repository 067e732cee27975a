// The castle siege battle so far: whether the battle runs (read by the music), whether the
// castle crown is open (read by the actors) and whether the battle's interface is in use (read
// by the world map). Filled from the siege packets once they are decoded; until then nothing
// inserts it and readers take all three as false.
// Header-only; the plug-in is a stand-in (main_plugins.hpp).
#pragma once

namespace siege_war {

// Resource: the castle siege as this client last heard it.
struct Siege {
    bool running = false;     // the battle runs
    bool crown_open = false;  // while the crown is closed monster 216 is a trap
    bool here = false;        // the battle's own interface is in use (Tab keeps the world map shut)
};

}  // namespace siege_war
