// The start decision of the title showcase.
#include "showcase/showcase.hpp"

#include "engine/base/env.hpp"

namespace showcase {

bool start() {
    if (env::present("VORN_USER")) return false;
    return !env::present("VORN_OFFSCREEN") || env::present("VORN_BOOT");
}

bool on() { return false; }

bool ending() { return false; }

}  // namespace showcase
