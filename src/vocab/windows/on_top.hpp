// The game windows' marker for nodes that stand above every game window: the top UI camera
// of the game windows draws a node that carries it. Header-only: the UI toolkit puts it on
// the nodes of its on-top painters.
#pragma once

namespace windows {

// Component, no data: the node (and its subtree) is drawn by the game windows' top camera.
struct OnTop {};

}  // namespace windows
