// endurance::EndurancePlugin: start-up spawns the warning's pieces and tooltip and loads their
// pictures; each frame while playing the pieces follow the worn gear, the summary line is logged
// when it changes, and the pointer on a piece shows its item's tooltip and names the durability
// guide to the wiki look-up (wiki::Under, inserted unless present); leaving play hides them.
#pragma once

#include "engine/app/fwd.hpp"

namespace endurance {

struct EndurancePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace endurance
