// chatwin::ChatWinPlugin: the chat window's resources, messages and systems in their order.
#include "chatwin/plugin.hpp"

#include "chatwin/chatwin.hpp"
#include "chatwin/clicks.hpp"
#include "chatwin/dev.hpp"
#include "chatwin/phone/feel.hpp"
#include "chatwin/files.hpp"
#include "chatwin/frame.hpp"
#include "chatwin/hover.hpp"
#include "chatwin/line.hpp"
#include "chatwin/purge.hpp"
#include "chatwin/phone/row.hpp"
#include "chatwin/phone/sheet.hpp"
#include "chatwin/desktop/sidebar.hpp"
#include "chatwin/phone/signals.hpp"
#include "chatwin/phone/strip.hpp"
#include "chatwin/systems.hpp"
#include "chatwin/phone/tray.hpp"
#include "engine/app/app.hpp"
#include "engine/input/input.hpp"
#include "ui/ui.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/login/screen.hpp"

namespace chatwin {

using namespace engine::ecs;

void ChatWinPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    World& w = app.world();
    if (!w.has_resource<ChatWin>()) app.init_resource<ChatWin>();
    if (!w.has_resource<Place>()) app.init_resource<Place>();
    if (!w.has_resource<PostGate>()) app.init_resource<PostGate>();
    if (!w.has_resource<Purges>()) app.init_resource<Purges>();
    if (!w.has_resource<windows::Hero>()) app.init_resource<windows::Hero>();
    // What the window's systems read of the engine and the toolkit, for apps without them.
    if (!w.has_resource<Keyboard>()) app.init_resource<Keyboard>();
    if (!w.has_resource<MouseButtons>()) app.init_resource<MouseButtons>();
    if (!w.has_resource<ui::Fields>()) app.init_resource<ui::Fields>();
    if (!w.has_resource<phone_app::Asks>()) app.init_resource<phone_app::Asks>();
    app.add_message<online::NetEvent>().add_message<social::Social>().add_message<chat::Said>();
    app.add_message<ui::Placed>().add_message<ui::Submit>().add_message<engine::input::MouseWheel>();

    auto playing = [] { return in_state(login::Screen::Playing); };
    using Ingest = void (*)(ResMut<chat::ChatLog>, ResMut<ChatWin>, std::optional<Res<hud::Stats>>);
    const auto ingest_step = static_cast<Ingest>(ingest);
    app.add_systems(Startup, load_place);
    // The purge list is asked for once a character is known and applied before new lines come in.
    app.add_systems(Update,
                    chain(purge_ask, purge_apply).after(session).before(ingest_step).before(save).run_if(playing()));
    // The model takes in lines, clicks and sent lines first; the frame and the body are drawn
    // from what it decided, in the same frame.
    app.add_systems(Update, chain(session, hotkey, command, game_lines, placed, dev_whisper_in, ingest_step, clicks,
                                  submits, wheel, dev_whisper, dev_demo, save, find_watch, build_frame, build_body,
                                  tips, placeholder)
                                .run_if(playing()));
    // The phone sheet is placed, and a tap outside it taken, once the requests are answered.
    app.add_systems(Update, systems(sheet).after(command).before(build_frame).run_if(playing()));
    app.add_systems(Update, systems(dismiss).after(command).before(sheet).before(clicks).run_if(playing()));
    app.add_systems(Update, systems(dot).run_if(playing()));
    app.add_systems(Update, chain(dev_view, tidy, feel).after(submits).after(sheet).before(build_frame).run_if(playing()));
    // Small systems adjust the nodes drawn this frame; the ride moves them last but one.
    app.add_systems(Update, chain(build_strip, build_tray, pin_upright, faces, line_end, input_row, search_row, tray_acts,
                                  banner, ride, sticky)
                                .after(build_body)
                                .after(placeholder)
                                .run_if(playing()));
    // The line gets the keyboard before the toolkit types into it.
    app.add_systems(PreUpdate, systems(enter, focus_line).in_set(ui::Grant).run_if(playing()));
    app.add_systems(OnExit(login::Screen::Playing), leave);
    app.add_systems(Exiting, save_on_exit);
}

}  // namespace chatwin
