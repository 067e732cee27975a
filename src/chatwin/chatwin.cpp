// chatwin::ChatWinPlugin and the ingest step.
#include "chatwin/chatwin.hpp"

#include "chat/log.hpp"
#include "engine/app/app.hpp"
#include "hud/stats.hpp"
#include "login/screen.hpp"

namespace chatwin {

using namespace engine::ecs;

void ChatWinPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<ChatWin>().init_resource<PostGate>();
    app.add_systems(Update, systems(static_cast<void (*)(ResMut<chat::ChatLog>, ResMut<ChatWin>,
                                                         std::optional<Res<hud::Stats>>)>(ingest))
                                .run_if(in_state(login::Screen::Playing)));
}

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
