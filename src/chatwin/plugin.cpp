// chatwin::ChatWinPlugin: the chat window's resources, messages and systems in their order.
#include "chatwin/plugin.hpp"

#include "chatwin/chatwin.hpp"
#include "chatwin/dev.hpp"
#include "chatwin/files.hpp"
#include "chatwin/purge.hpp"
#include "chatwin/systems.hpp"
#include "engine/app/app.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/login/screen.hpp"

namespace chatwin {

using namespace engine::ecs;

void ChatWinPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<ChatWin>().init_resource<PostGate>();
    if (!app.world().has_resource<Place>()) app.init_resource<Place>();
    if (!app.world().has_resource<Purges>()) app.init_resource<Purges>();
    if (!app.world().has_resource<windows::Hero>()) app.init_resource<windows::Hero>();
    app.add_message<online::NetEvent>().add_message<social::Social>().add_message<chat::Said>();
    app.add_message<ui::Placed>().add_message<ui::Submit>();
    using Ingest = void (*)(ResMut<chat::ChatLog>, ResMut<ChatWin>, std::optional<Res<hud::Stats>>);
    app.add_systems(Startup, load_place);
    // The session loads a history before anything is heard for it; the save comes last so one
    // frame's changes are written together.
    app.add_systems(Update, chain(session, game_lines, static_cast<Ingest>(ingest), placed, command, submits,
                                  purge_ask, purge_apply, dev_demo, dev_whisper, dev_whisper_in, save)
                                .run_if(in_state(login::Screen::Playing)));
    // The tab feed works before a character is in the game too.
    app.add_systems(Update, dev_view);
    app.add_systems(OnExit(login::Screen::Playing), leave);
    app.add_systems(Exiting, save_on_exit);
}

}  // namespace chatwin
