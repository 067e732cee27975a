// pings::PingsPlugin: marks on the ground shared with the party. Its build step (pings/plugin.cpp)
// creates pings::Marks, registers pings::Place and the Update chain that runs while playing
// (alt+click, the developer script, sending, receiving, the ground marks, the edge arrows),
// and the reset on leaving play. The marks' types are in vocab/pings/.
#pragma once

#include "engine/app/fwd.hpp"

namespace pings {

struct PingsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace pings
