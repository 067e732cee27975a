// The game-server address: VORN_SERVER, else the first line of "server.txt" in the user
// folder, else the one in the install's data folder, else 127.0.0.1; shifted by the world offset.
// Re-read at every call; safe from any thread.
// No plug-in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Host alone or host:port. With a world offset the answer is always host:port.
std::string server_host(std::uint16_t world);
// The address before any world offset: for callers that only need its host.
std::string unshifted_server_host();

namespace server_host_internal {
// The address in a "server.txt": valid UTF-8, first line, trimmed, not empty.
std::optional<std::string> first_line(std::span<const std::uint8_t> file);
// `address` with the world offset added to its port (unchanged while the offset is 0).
std::string shifted(const std::string& address, std::uint16_t world);
}  // namespace server_host_internal
