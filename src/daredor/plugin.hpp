// daredor::DaredorPlugin: the tower event's resources (daredor::Daredor, daredor::DaredorState,
// daredor::Direction) and message (daredor::ZodoFx); while playing, one Update chain after the
// event frames (packets, dialog, turn, tower, zodo_scene, draw) and daredor::direction after
// the hero's control; the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace daredor {

struct DaredorPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace daredor
