// The siege battle's plug-in: siege_war::War, the battle packets and the siege frame.
#pragma once

#include "engine/app/fwd.hpp"

namespace siege_war {

struct SiegeWarPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace siege_war
