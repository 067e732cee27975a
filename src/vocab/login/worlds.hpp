// The web front's world lines and the message that takes the client back to the server list:
// the login flow writes and answers them, the game menu reads and writes them too; and when
// an announced restart should be over.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace login {

// Resource: the front's world lines (name, stage tag); empty until the front answered.
struct FrontWorlds {
    std::vector<std::pair<std::string, std::string>> lines;
};

// Message: go back to the server list (a new line, the login screen).
struct ToServerList {};

// Resource: 0, or the Unix time at which a server restart notice said the server would be
// back; the login flow keeps it, the HUD's disconnect box reads it.
struct RestartBack {
    std::uint64_t at = 0;
    friend constexpr bool operator==(const RestartBack&, const RestartBack&) = default;
};

}  // namespace login
