// The web front's world lines and the message that takes the client back to the server list:
// the login flow writes and answers them, the game menu reads and writes them too.
#pragma once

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

}  // namespace login
