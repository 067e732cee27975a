// The castle siege battle so far: whether the battle runs (read by the music) and whether the
// castle crown is open (read by the actors). Filled from the siege packets once they are
// decoded; until then nothing inserts it and readers take both as false.
// Header-only; the plug-in is a stand-in (main_plugins.hpp).
#pragma once

namespace siege_war {

// Resource: the castle siege as this client last heard it.
struct Siege {
    bool running = false;     // the battle runs
    bool crown_open = false;  // while the crown is closed monster 216 is a trap
};

}  // namespace siege_war
