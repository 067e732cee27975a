// The castle siege battle so far: only the flag that the battle runs, which the music reads.
// Set from the siege packets once they are decoded; false until then.
#pragma once

#include <atomic>

namespace siege_war {

// Process-wide: the castle siege battle runs.
inline std::atomic<bool> RUNNING{false};

}  // namespace siege_war
