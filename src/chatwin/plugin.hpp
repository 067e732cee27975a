// The chat window's plug-in: the model, the placement, the post gate and the purges as
// resources; the model's systems (ingest, history, placement, purges, requests, developer
// switches) and the window's interface (keys and fields, clicks, wheel, frame and body).
#pragma once

#include "engine/app/fwd.hpp"

namespace chatwin {

// Inserts ChatWin, Place, PostGate and Purges (each unless present); loads the placement at
// start-up; while playing runs the model's and the interface's systems in their one order
// (lines, clicks and sent lines first, then the frame and the body), the line's keyboard in
// PreUpdate, and the leave step on leaving the game.
struct ChatWinPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace chatwin
