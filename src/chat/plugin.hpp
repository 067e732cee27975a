// The chat core's plug-in: the chat resources and messages, the chat box's systems, the
// server reader and the balloons.
#pragma once

#include "engine/app/fwd.hpp"

namespace chat {

// [SECTION] Plug-in

// Inserts the chat resources, registers the chat messages and the chat box's systems (so far
// the server reader) with the item help window beside them, and closes the chat line and the
// item help on leaving the game.
struct ChatPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace chat
