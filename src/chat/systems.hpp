// The chat box's per-frame systems for the line the player types: the keyboard (input), the
// sending (send) and the macros (macros), in that order in the chat chain.
#pragma once

#include <optional>

#include "chat/chat.hpp"
#include "vocab/chatwin/rules.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "net/addr.hpp"
#include "vocab/online/online.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "social/social.hpp"
#include "vocab/actors/actor.hpp"
#include "engine/ui/node.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "tooltip/item_help.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/combat/hovered.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/party/party.hpp"
#include "vocab/menu/warps.hpp"
#include "vocab/world/map.hpp"


namespace chat {

// On the macro-time display's nodes; true for the bar whose width shows the wait left.
struct MacroPart {
    bool bar = false;
};

using Keys = engine::input::ButtonInput<engine::input::KeyCode>;
using Clock = engine::time::Time<>;

// The line's keys, opening requests and sending; writes chat::Said.
struct LineParams {
    std::optional<engine::ecs::ResMut<hud::Typing>> typing;
    std::optional<engine::ecs::ResMut<Keys>> keys;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<chatwin::PostGate>> gate;
    std::optional<engine::ecs::Res<Clock>> clock;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    static LineParams from_params(std::optional<engine::ecs::ResMut<hud::Typing>> typing,
                                  std::optional<engine::ecs::ResMut<Keys>> keys,
                                  std::optional<engine::ecs::Res<ui::Panes>> panes,
                                  std::optional<engine::ecs::Res<chatwin::PostGate>> gate,
                                  std::optional<engine::ecs::Res<Clock>> clock,
                                  std::optional<engine::ecs::Res<menu::Menu>> menu) {
        return {typing, keys, panes, gate, clock, menu};
    }
};
// Whether the line takes this frame's keys: not on its first run, not while a text field or
// message box has the keyboard or the game menu is open, and (closed) not over the cash shop.
bool takes_keys(bool started, const hud::Typing& typing, bool menu_open, bool cashshop_open);
void input(engine::ecs::MessageReader<engine::input::KeyboardInput> presses,
           engine::ecs::MessageReader<SayTo> modes, engine::ecs::MessageReader<social::Social> requests,
           engine::ecs::ResMut<Chat> chat, engine::ecs::ResMut<ChatLog> log, LineParams p,
           engine::ecs::MessageWriter<Said> said, engine::ecs::Local<bool> started);

// What `send` reads of the world beside the chat resources.
using HeroSpots = engine::ecs::Query<const engine::render::Transform, const player::Player>;
using Players =
    engine::ecs::Query<engine::ecs::Entity, const actors::Actor, engine::ecs::Opt<const engine::render::Transform>>;
struct SendWorld {
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<Clock>> clock;
    std::optional<engine::ecs::ResMut<chatwin::PostGate>> gate;
    HeroSpots heroes;
    Players players;
    std::optional<engine::ecs::Res<net::World>> world;  // none: offset 0
    std::optional<engine::ecs::Res<party::Party>> party;
    std::optional<engine::ecs::ResMut<menu::Moves>> moves;  // the Move list; none: empty
    std::optional<engine::ecs::Res<guild::Guild>> guild;    // none: guildless
    std::optional<engine::ecs::Res<combat::Hovered>> hovered;
    static SendWorld from_params(std::optional<engine::ecs::Res<online::Server>> server,
                                 std::optional<engine::ecs::Res<hud::Stats>> stats,
                                 std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                                 std::optional<engine::ecs::Res<windows::Open>> open,
                                 std::optional<engine::ecs::Res<Clock>> clock,
                                 std::optional<engine::ecs::ResMut<chatwin::PostGate>> gate, HeroSpots heroes,
                                 Players players, std::optional<engine::ecs::Res<net::World>> world,
                                 std::optional<engine::ecs::Res<party::Party>> party,
                                 std::optional<engine::ecs::ResMut<menu::Moves>> moves,
                                 std::optional<engine::ecs::Res<guild::Guild>> guild,
                                 std::optional<engine::ecs::Res<combat::Hovered>> hovered) {
        return {server, stats, inventory, open, clock, gate, heroes, players, world, party, moves, guild, hovered};
    }
};
// What a said line sets off besides the server's packets: requests to others, a click, the item
// help window, a gesture.
struct SendOut {
    engine::ecs::MessageWriter<social::Social> social;
    engine::ecs::MessageWriter<audio::Sfx> sounds;
    std::optional<engine::ecs::ResMut<ui::Panes>> panes;
    engine::ecs::ResMut<tooltip::ItemHelp> help;
    engine::ecs::MessageWriter<player::Gesture> gestures;
    static SendOut from_params(engine::ecs::MessageWriter<social::Social> social, engine::ecs::MessageWriter<audio::Sfx> sounds,
                               std::optional<engine::ecs::ResMut<ui::Panes>> panes, engine::ecs::ResMut<tooltip::ItemHelp> help,
                               engine::ecs::MessageWriter<player::Gesture> gestures) {
        return {social, sounds, panes, help, gestures};
    }
};
// The hero's murderer level and whether he carries the game-master mark.
struct HeroMarks {
    std::optional<engine::ecs::Res<windows::Hero>> facts;
    std::optional<engine::ecs::Res<effects::Buffs>> buffs;
    static HeroMarks from_params(std::optional<engine::ecs::Res<windows::Hero>> facts,
                                 std::optional<engine::ecs::Res<effects::Buffs>> buffs) {
        return {facts, buffs};
    }
};
void send(engine::ecs::MessageReader<Said> said, engine::ecs::ResMut<Chat> chat, engine::ecs::ResMut<ChatLog> log,
          engine::ecs::ResMut<Macros> macros, SendWorld w, SendOut out, std::optional<engine::ecs::Res<world::Map>> map,
          HeroMarks marks);

// Alt with a digit says that slot's macro; shows the wait before the next one.
using MacroNodes = engine::ecs::Query<const MacroPart, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<engine::ui::Node>>;
void macros(std::optional<engine::ecs::Res<Keys>> keys, engine::ecs::MessageReader<engine::input::KeyboardInput> presses,
            std::optional<engine::ecs::Res<hud::Typing>> typing,
            engine::ecs::ResMut<Macros> macros, std::optional<engine::ecs::Res<world::Map>> map, SendWorld w,
            engine::ecs::ResMut<ChatLog> log, MacroNodes nodes);

}  // namespace chat
