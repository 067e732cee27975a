// The chat window's plug-in and its model systems: the model, the placement, the post gate
// and the purges as resources; the ingest step that moves the chat log's queued entries into
// the model; the history, placement, purge, request and developer systems (chatwin/*.hpp).
#pragma once

#include <optional>

#include "chatwin/model.hpp"
#include "chatwin/rules.hpp"
#include "engine/app/fwd.hpp"
#include "engine/ecs/fwd.hpp"

namespace chat {
struct ChatLog;
}
namespace hud {
struct Stats;
}

namespace chatwin {

// Inserts ChatWin, Place, PostGate and Purges (each unless present); loads the placement at
// start-up; runs the model systems while playing and the leave step on leaving the game.
struct ChatWinPlugin {
    void build(engine::app::App& app) const;
};

// Every frame: the log's queued entries go to the model, oldest first, under the hero's name;
// while no history is loaded (no owner yet) they are dropped.
void ingest(engine::ecs::ResMut<chat::ChatLog> log, engine::ecs::ResMut<ChatWin> win,
            std::optional<engine::ecs::Res<hud::Stats>> stats);

// The same over plain values.
void ingest(chat::ChatLog& log, ChatWin& win, std::string_view me);

}  // namespace chatwin
