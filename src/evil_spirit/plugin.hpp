// evil_spirit::EvilSpiritPlugin: the SpiritScan message, the Budget resource, in Update the
// echo of the cast then the hit scan while playing, and a fresh budget on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace evil_spirit {

struct EvilSpiritPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace evil_spirit
