// founder_pet::FounderPetPlugin: in Update the pandas' flight while playing (founder_pet::fly),
// and all pandas cleared on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace founder_pet {

struct FounderPetPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace founder_pet
