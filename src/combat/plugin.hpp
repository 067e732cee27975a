// combat::CombatPlugin: the player-killer levels (PkStates) and the Update system that takes
// up each nocked arrow (Nock) until arrows fly.
#pragma once

#include "engine/app/fwd.hpp"

namespace combat {

struct CombatPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace combat
