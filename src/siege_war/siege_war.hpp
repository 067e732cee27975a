// The castle siege battle so far: the flags that the battle runs (read by the music) and that
// the castle crown is open (read by the actors and pointer picking). Set from the siege
// packets once they are decoded; false until then.
// Header-only; the plug-in is a stand-in (main_plugins.hpp).
#pragma once

#include <atomic>

namespace siege_war {

// Process-wide: the castle siege battle runs.
inline std::atomic<bool> RUNNING{false};

// Process-wide: the castle crown is open; while it is closed monster 216 is a trap.
inline std::atomic<bool> CROWN_OPEN{false};

}  // namespace siege_war
