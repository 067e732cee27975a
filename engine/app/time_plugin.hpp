// TimePlugin: the clocks of engine/time as resources (Time<Real>, Time<Virtual>, Time<> and the
// TimeUpdateStrategy tests set), moved on once a frame in First (set TimeUpdate).
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/time/time.hpp"

namespace engine::app {

struct TimePlugin {
    void build(App& app);
};

}  // namespace engine::app
