// chat::ChatPlugin: the chat core's resources, messages and systems in their order, and the
// small resources' own rules (notice rows, game-master names).
#include "chat/plugin.hpp"

#include <algorithm>

#include "chat/chat.hpp"
#include "chat/receive.hpp"
#include "chat/say.hpp"
#include "chat/systems.hpp"
#include "chat/display.hpp"
#include "chat/line_draw.hpp"
#include "chat/pictures.hpp"
#include "vocab/audio/sfx.hpp"
#include "social/social.hpp"
#include "engine/app/app.hpp"
#include "engine/base/text.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "item_help/plugin.hpp"
#include "tooltip/texts.hpp"

namespace chat {

using namespace engine::ecs;

namespace {

// On leaving the game the chat line is closed.
void reset(std::optional<ResMut<hud::Typing>> typing) {
    if (typing) (*typing)->chat = false;
}

}  // namespace

// [SECTION] Plug-in

void ChatPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    tooltip::install_item_texts();
    app.init_resource<ChatLog>()
        .init_resource<Chat>()
        .init_resource<Notices>()
        .init_resource<Gms>()
        .init_resource<BalloonSpares>()
        .insert_resource(Macros::load());
    app.add_message<Said>().add_message<SayTo>().add_message<NpcSay>().add_message<online::NetEvent>();
    app.add_message<social::Social>().add_message<audio::Sfx>().add_message<player::Gesture>();
    app.init_resource<chatwin::PostGate>();
    // The chat box's chain: the server reader, the line's keys, sending, macros, then drawing
    // (a click's caret first, so the line draws where it was put).
    app.add_systems(Startup, chain(setup, setup_line));
    app.add_systems(Update, chain(receive, input, close_line, wheel, buttons, send, macros, place_caret, draw_input, draw_log, draw_system, hover_lines, expand, notices, balloons)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, pictures);
    // The item help window stands beside the chain: the sending step opens it, it follows.
    app.add_plugins(tooltip::ItemHelpPlugin{});
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

// [SECTION] Resources

void Notices::push(std::string_view text, std::uint8_t kind) {
    std::vector<std::string> parts;
    if (text::char_count(text) < LONG_NOTICE) parts.emplace_back(text);
    else parts = halves(text);
    for (std::string& p : parts) {
        if (rows.size() == MAX_NOTICES) rows.pop_front();
        rows.emplace_back(std::move(p), kind);
    }
    idle = 0;
}

void Gms::insert(std::string_view name) {
    if (has(name)) return;
    order_.emplace_back(name);
    index_.emplace(name);
    if (order_.size() <= MAX_GMS) return;
    index_.erase(index_.find(std::string_view(order_.front())));
    order_.pop_front();
}

void Gms::remove(std::string_view name) {
    auto it = index_.find(name);
    if (it == index_.end()) return;
    index_.erase(it);
    std::erase(order_, name);
}

}  // namespace chat
