// The chat window's model systems: event lines from the server (kills, deaths, pick-ups,
// self-defence, the PK status), the countdowns the window shows, loading a character's
// history, remembering the window's place, requests from elsewhere, the window's own line,
// and the save and reset on leaving the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "net/ids.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/actors/actor.hpp"
#include "chatwin/files.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/chatwin/rules.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "vocab/online/online.hpp"
#include "vocab/hud/stats.hpp"
#include "social/social.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"

namespace chatwin {

inline constexpr std::string_view PANE = "chat_win";
inline constexpr std::string_view LINE = "line";
using net::HERO_ID;
inline constexpr std::uint32_t SELF_DEFENSE_SECS = 60;

using Clock = engine::time::Time<>;

// [SECTION] Opening the window

// The desktop default when no place is saved (the place file's example size), and the phone one.
inline constexpr ui::Box DESKTOP_PLACE{8, 50, 480, 340};
inline constexpr ui::Box PHONE_PLACE{6, 34, 330, 200};
// Opens (or raises and moves) the pane "chat_win" at `at`, else at the layout's default
// (`phone`: VORN_PHONE is present).
void show(ui::Panes& panes, std::optional<ui::Box> at, bool phone);
// The same at the saved place.
void show(ui::Panes& panes, const Place& place, bool phone);

// VORN_KB_TRACE is exactly "1": the phone sheet logs how its message row follows the
// on-screen keyboard. Read once, on first use, for the whole run.
bool kb_trace();
bool kb_trace_of(std::optional<std::string_view> value);

// [SECTION] Event lines

// An actor in view as the event lines need it: its name and whether it is a player.
struct Known {
    std::string name;
    bool player = false;
};
using Lookup = std::function<std::optional<Known>(std::uint16_t)>;

// One server event turned into an event line (and the hit-back list kept); `me` is the hero.
void game_event(const net::Event& event, const Lookup& lookup, std::string_view me, float now, chat::ChatLog& log,
                ChatWin& win);
// The PK status line when the level changed since the one remembered (none on the first look).
void pk_status(std::uint8_t level, std::optional<std::uint8_t>& kept, chat::ChatLog& log);
// The countdowns given to the window: the wait between posts and the hit-back seconds.
void countdowns(ChatWin& win, std::optional<float> last_post, float now, bool no_wait, bool phone);

using ActorQuery = engine::ecs::Query<const actors::Actor>;
struct GameWorld {
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    std::optional<engine::ecs::Res<windows::Hero>> hero;
    std::optional<engine::ecs::Res<PostGate>> gate;
    std::optional<engine::ecs::Res<Clock>> clock;
    ActorQuery query;
    static GameWorld from_params(std::optional<engine::ecs::Res<hud::Stats>> stats,
                                 std::optional<engine::ecs::Res<actors::Actors>> actors,
                                 std::optional<engine::ecs::Res<windows::Hero>> hero,
                                 std::optional<engine::ecs::Res<PostGate>> gate,
                                 std::optional<engine::ecs::Res<Clock>> clock, ActorQuery query) {
        return {stats, actors, hero, gate, clock, query};
    }
};
void game_lines(engine::ecs::MessageReader<online::NetEvent> events, GameWorld w,
                engine::ecs::ResMut<chat::ChatLog> log, engine::ecs::ResMut<ChatWin> win,
                engine::ecs::Local<std::optional<std::uint8_t>> pk);

// [SECTION] Session, place, requests, the window's line

// Loads `name`'s history into a fresh model and the log's mute and kept-out lists.
void load_session(std::string_view name, ChatWin& win, chat::ChatLog& log);
void session(std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::ResMut<ChatWin> win,
             engine::ecs::ResMut<chat::ChatLog> log, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
             std::optional<engine::ecs::Res<Place>> place);

void placed(engine::ecs::MessageReader<ui::Placed> moved, std::optional<engine::ecs::Res<ui::Panes>> panes,
            engine::ecs::ResMut<Place> place);

// One request from elsewhere: open or point the window.
// `kept`: the upright chat view is kept (upright::in_view), so a Chat request leaves the window open.
void request(const social::Social& s, ui::Panes& panes, const Place& place, ChatWin& win, bool phone, bool kept = false);
void command(engine::ecs::MessageReader<social::Social> requests, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
             std::optional<engine::ecs::Res<Place>> place, engine::ecs::ResMut<ChatWin> win,
             std::optional<engine::ecs::Res<hud::Display>> display);

// Enter on the window's line: what it sends, or none (a refused post or an empty line).
std::optional<chat::Said> submit(ui::Fields& fields, ChatWin& win, std::optional<float> last_post, float now,
                                 bool no_wait, bool phone, chat::ChatLog& log);
struct SubmitWorld {
    std::optional<engine::ecs::Res<PostGate>> gate;
    std::optional<engine::ecs::Res<Clock>> clock;
    static SubmitWorld from_params(std::optional<engine::ecs::Res<PostGate>> gate,
                                   std::optional<engine::ecs::Res<Clock>> clock) {
        return {gate, clock};
    }
};
void submits(engine::ecs::MessageReader<ui::Submit> entered, std::optional<engine::ecs::ResMut<ui::Fields>> fields,
             engine::ecs::ResMut<ChatWin> win, engine::ecs::MessageWriter<chat::Said> said, SubmitWorld w,
             engine::ecs::ResMut<chat::ChatLog> log);

struct Purges;
// Leaving the game: the split view goes, the next character is asked for purges at once, the
// history is written and a fresh model put back.
void leave(engine::ecs::ResMut<ChatWin> win, engine::ecs::ResMut<chat::ChatLog> log,
           std::optional<engine::ecs::ResMut<Purges>> purges, std::optional<engine::ecs::ResMut<hud::Display>> display);

}  // namespace chatwin
