// chaos::ChaosPlugin: the chaos machine's state (chaos::Mix), the additive shader installed at
// start, and while playing one Update chain: the NPC windows that open it, the menus and
// answers, the server's frames, the window, the mix button and the sparkles; the reset on
// leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace chaos {

struct ChaosPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace chaos
