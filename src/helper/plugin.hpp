// helper::HelperPlugin: the automatic hunting helper's resources (helper::Helper, Setup,
// RavenHold), its start-or-stop message (helper::Play) and its chain of systems in Update,
// before the hero's click-to-move and only while playing; helper::leave on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace helper {

struct HelperPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace helper
