// The duel plug-in: duel::Fight and the score window and result box systems.
#pragma once

#include "engine/app/fwd.hpp"

namespace duel {

struct DuelPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace duel
