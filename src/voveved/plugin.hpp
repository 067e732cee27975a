// The fortress-defence event's plug-in: voveved::Voveved, voveved::AltarClick, the Update chain
// while playing and the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace voveved {

struct VovevedPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace voveved
