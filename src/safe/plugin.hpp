// safe::SafePlugin: seeds the safe areas of hud::Display from the environment.
#pragma once

#include "engine/app/fwd.hpp"

namespace safe {

// Inserts hud::Display (unless present) and seeds its safe areas from VORN_KEYBOARD and
// VORN_SAFE once when built; registers no system.
struct SafePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace safe
