// The game-master console: gm::GmPlugin with its resources (gm::Console, gm::Skin), its action
// message and its chain of systems; gm::Hit on the console's clickable nodes.
#pragma once

#include <cstdint>
#include <optional>

#include "gm/console.hpp"
#include "vocab/gm/skin.hpp"

namespace engine::app {
class App;
}

namespace gm {

// Component of a clickable console node: the action a press sends.
struct Hit {
    Act act;
};

struct GmPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace gm
