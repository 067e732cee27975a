// fire::FirePlugin: the fires, smoke, sparks, bubbles and glints on map objects, served from
// the markers the map build places.
#pragma once

#include "engine/app/fwd.hpp"

namespace fire {

struct FirePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace fire
