// player::PlayerPlugin: spawns the hero and the orbit camera under the map root at start-up and
// wires the hero's systems. The hero's types are in vocab/player/.
#pragma once

#include "engine/app/fwd.hpp"

namespace player {

struct PlayerPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace player
