// The game-master console: gm::GmPlugin with its resources (gm::Console, gm::Skin), its action
// message and its chain of systems; gm::Hit on the console's clickable nodes.
#pragma once

#include <cstdint>
#include <optional>

#include "gm/console.hpp"

namespace engine::app {
class App;
}

namespace gm {

// Resource: the monster number the hero is drawn as on this client (none: as itself).
struct Skin {
    std::optional<std::uint16_t> monster;
    friend bool operator==(const Skin&, const Skin&) = default;
};

// Component of a clickable console node: the action a press sends.
struct Hit {
    Act act;
};

struct GmPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace gm
