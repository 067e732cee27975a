// upright::clean: whether the main bar stays down for the upright layout or its split column.
#include "upright/upright.hpp"

#include "hud/flags.hpp"
#include "safe/safe.hpp"

namespace upright {

bool clean() {
    if (ON.load(std::memory_order_relaxed)) return true;
    if (STAY.load(std::memory_order_relaxed) && hud::touch_build()) return safe::SPLIT.read() > 0;
    return false;
}

}  // namespace upright
