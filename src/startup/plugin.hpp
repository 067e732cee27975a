// What main takes from start-up before the engine starts: the world port offset and the
// window description. Start-up has no plug-in of its own.
#pragma once

#include "net/addr.hpp"
#include "startup/startup.hpp"

namespace startup {

// Reads VORN_SIZE, VORN_USER and VORN_OFFSCREEN.
WindowDesc window_desc();

// Reads the server address (unshifted) and VORN_WORLD: the offset main inserts as a resource.
net::World world();

}  // namespace startup
