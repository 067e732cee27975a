// The chat window's plug-in: the model, the placement, the post gate and the purges as
// resources; the ingest step, the history, placement, purge, request and developer systems.
#pragma once

#include "engine/app/fwd.hpp"

namespace chatwin {

// Inserts ChatWin, Place, PostGate and Purges (each unless present); loads the placement at
// start-up; runs the model systems while playing and the leave step on leaving the game.
struct ChatWinPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace chatwin
