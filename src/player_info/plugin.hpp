// The player card's plug-in: the card, the link of its web requests and its chained systems.
#pragma once

#include "engine/app/fwd.hpp"

namespace player_info {

struct PlayerInfoPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace player_info
