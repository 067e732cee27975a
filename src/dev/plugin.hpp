// dev::DevPlugin: every developer system with its schedule and order, the scripted pointer,
// and the manual time step (VORN_TIME_STEP). The client adds it after the features it drives.
#pragma once

#include "engine/app/fwd.hpp"

namespace dev {

struct DevPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace dev
