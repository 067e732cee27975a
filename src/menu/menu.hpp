// The game menu's share of the login flow so far: the list of the web front's worlds,
// filled from a background thread and read by the menu under its own lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace menu {

using Worlds = std::vector<std::pair<std::string, std::string>>;  // (name, text)

// Replaces the list of the front's worlds (any thread).
void set_worlds(Worlds worlds);
// A copy of the list (empty until the front answered).
Worlds worlds();

}  // namespace menu
