// endurance::EndurancePlugin: start-up spawns the warning's pieces and loads their pictures;
// each frame while playing the pieces follow the worn gear and the summary line is logged when
// it changes; leaving play hides them.
#pragma once

#include "engine/app/fwd.hpp"

namespace endurance {

struct EndurancePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace endurance
