// The chat window's ingest step, which moves the chat log's queued entries into the model.
// The plug-in is in chatwin/plugin.hpp; the history, placement, purge, request and developer
// systems in chatwin/*.hpp.
#pragma once

#include <optional>
#include <string_view>

#include "vocab/chatwin/model.hpp"
#include "vocab/chatwin/rules.hpp"
#include "engine/ecs/fwd.hpp"

namespace chat {
struct ChatLog;
}
namespace hud {
struct Stats;
}

namespace chatwin {

// Every frame: the log's queued entries go to the model, oldest first, under the hero's name;
// while no history is loaded (no owner yet) they are dropped.
void ingest(engine::ecs::ResMut<chat::ChatLog> log, engine::ecs::ResMut<ChatWin> win,
            std::optional<engine::ecs::Res<hud::Stats>> stats);

// The same over plain values.
void ingest(chat::ChatLog& log, ChatWin& win, std::string_view me);

}  // namespace chatwin
