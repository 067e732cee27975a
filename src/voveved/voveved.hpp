// The fortress-defence event so far: the event state as the server last reported it, which
// the music reads. Nothing fills it yet; readers find it absent. Header-only; the plug-in is
// a stand-in (main_plugins.hpp).
#pragma once

#include <cstdint>

namespace voveved {

// Resource: the event as this client last heard it.
struct Voveved {
    std::uint8_t state = 0;  // the event state, 0 to 5
};

}  // namespace voveved
