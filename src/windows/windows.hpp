// The game windows' share of the client so far: the top UI camera and the marker that puts a
// UI node on it, so boot, loading and select overlays draw above everything else.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/ecs/entity.hpp"

#include "windows/on_top.hpp"

namespace windows {


// Resource: the entity of the top camera, a 2-D camera of order 2 that draws no world layer;
// it lives for the whole run.
struct TopCamera {
    engine::ecs::Entity camera;
};

// Spawns the top camera and the observer that hands it to every node that gets OnTop.
struct WindowsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace windows
