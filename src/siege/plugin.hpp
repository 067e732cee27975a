// The siege NPC windows' plug-in: siege::Siege and the talk, packet and window systems.
#pragma once

#include "engine/app/fwd.hpp"

namespace siege {

struct SiegePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace siege
