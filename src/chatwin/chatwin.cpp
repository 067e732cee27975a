// The chat window's ingest step: the chat log's queued entries into the model.
#include "chatwin/chatwin.hpp"

#include "engine/ecs/ecs.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"

namespace chatwin {

using namespace engine::ecs;

void ingest(chat::ChatLog& log, ChatWin& win, std::string_view me) {
    if (log.waiting.empty()) return;
    std::vector<Entry> taken;
    taken.swap(log.waiting);
    if (win.owner.empty()) return;
    for (Entry& e : taken) win.hear(std::move(e), me);
}

void ingest(ResMut<chat::ChatLog> log, ResMut<ChatWin> win, std::optional<Res<hud::Stats>> stats) {
    if (log.read().waiting.empty()) return;
    ingest(*log, *win, stats ? std::string_view((*stats)->name) : std::string_view{});
}

}  // namespace chatwin
