// Game-server address text split into host and port, and the world's port offset.
// net::WORLD is written once by main before the engine starts and read from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace net {

// Offset added to the game-server port; 0 until main sets it.
extern std::atomic<std::uint16_t> WORLD;

// Trims white space; "host:port" with exactly one colon splits there (a port that does not
// parse as an unsigned 16-bit decimal becomes 44406); otherwise the whole text is the host
// and the port is 44406.
std::pair<std::string, std::uint16_t> addr(std::string_view text);

}  // namespace net
