// Game-server address text split into host and port, and the world's port offset.
// net::World is a resource: main inserts it before the plug-ins, the server list changes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace net {

// Offset added to the game-server port. Read on the main thread only.
struct World {
    std::uint16_t offset = 0;
};

// Trims white space; "host:port" with exactly one colon splits there (a port that does not
// parse as an unsigned 16-bit decimal becomes 44406); otherwise the whole text is the host
// and the port is 44406.
std::pair<std::string, std::uint16_t> addr(std::string_view text);

}  // namespace net
