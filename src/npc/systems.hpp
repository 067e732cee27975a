// The NPC module's systems, in the order of the plug-in's Update chain, and the markers of the
// nodes its windows draw. Tests run them one by one.
#pragma once

#include <optional>

#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/actors/actor.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/ui/components.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "npc/npc.hpp"
#include "vocab/online/online.hpp"
#include "npc/tables.hpp"
#include "vocab/player/player.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace npc {

using engine::ecs::Entity;
using engine::ecs::Local;
using engine::ecs::MessageReader;
using engine::ecs::MessageWriter;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using Keys = engine::input::ButtonInput<engine::input::KeyCode>;
using Server = std::optional<Res<online::Server>>;
using Log = std::optional<ResMut<chat::ChatLog>>;
using ActorsQuery = Query<Entity, const actors::Actor>;
using Hero = Query<engine::ecs::Mut<player::Player>>;

// Component: a button of the question box; its answer number, none for the close button.
struct ChoiceButton {
    std::optional<std::size_t> answer;
};
// Component: 0 the soldier's answer row, 1 the Rena register button.
struct DialogButton {
    std::uint8_t which = 0;
};
// Component: a node whose background lights up under the pointer.
struct Hilite {};

struct Who {
    std::optional<windows::Npc> last;
};
struct Anchor {
    bool armed = false;
    std::optional<player::Tile> goal;
};
struct Known {
    std::optional<std::uint16_t> map;
    std::optional<player::Tile> tile;
};

void who(ResMut<windows::Open> open, ActorsQuery actors, ResMut<Talk> talk, std::optional<ResMut<ui::Asks>> asks,
         MessageWriter<chat::NpcSay> say, Server server, Local<Who> memory);
void replies(MessageReader<online::NetEvent> events, ResMut<windows::Open> open, ResMut<Talk> talk,
             ResMut<Choice> choice, std::optional<ResMut<ui::Panes>> panes, Server server);
void answers(MessageReader<ui::Answer> answers, ResMut<windows::Open> open, ResMut<Talk> talk,
             std::optional<Res<hud::Stats>> stats, Log log, Server server);
// What the hero carries, as Lahap's bundling reads it: the items and the zen (in the stats).
struct Carried {
    std::optional<Res<inventory::Inventory>> inv;
    std::optional<Res<hud::Stats>> stats;
    static Carried from_params(std::optional<Res<inventory::Inventory>> inv, std::optional<Res<hud::Stats>> stats) {
        return {inv, stats};
    }
};
void dialogs(MessageReader<Chosen> chosen, ResMut<windows::Open> open, ResMut<Talk> talk, ResMut<Choice> choice,
             std::optional<ResMut<ui::Panes>> panes, Carried carried, Server server);
void walk_away(Hero hero, ResMut<windows::Open> open, ResMut<Talk> talk, ResMut<Choice> choice,
               std::optional<ResMut<ui::Panes>> panes, Server server, Local<Anchor> anchor);
void moved_away(MessageReader<online::NetEvent> events, Hero hero, ResMut<windows::Open> open, ResMut<Talk> talk,
                ResMut<Choice> choice, std::optional<ResMut<ui::Panes>> panes, Server server, Local<Known> known);

// Question boxes.
void draw_choice(ui::Canvas canvas, Res<Choice> choice, std::optional<ResMut<ui::Panes>> panes);
using ChoiceButtons = Query<const ChoiceButton, const engine::ui::Interaction, engine::ecs::Changed<engine::ui::Interaction>>;
void choice_clicks(ChoiceButtons buttons, ResMut<Choice> choice, std::optional<Res<ui::Panes>> panes,
                   std::optional<ResMut<ui::Asks>> asks, MessageWriter<Chosen> chosen);
void choice_keys(std::optional<ResMut<Keys>> keys, std::optional<Res<hud::Typing>> typing, ResMut<Choice> choice,
                 MessageWriter<Chosen> chosen);
// The number key 1 to 9 pressed this frame (consumed), unless a text entry has the keyboard.
std::optional<std::uint8_t> digit(Keys& keys, const hud::Typing* typing);

// Side dialogs. `loaded` holds the dialogue tables, read from the data folder at the first
// look-up and kept for the system's life.
void draw_dialogs(ui::Canvas canvas, std::optional<Res<ui::Panes>> panes, Res<Talk> talk,
                  std::optional<Res<inventory::Inventory>> inv, Res<windows::Open> open,
                  engine::ecs::Local<std::optional<tables::Data>> loaded);
using DialogButtons = Query<const DialogButton, const engine::ui::Interaction, engine::ecs::Changed<engine::ui::Interaction>>;
void dialog_clicks(DialogButtons buttons, ResMut<Talk> talk, std::optional<ResMut<ui::Panes>> panes,
                   std::optional<Res<inventory::Inventory>> inv, std::optional<Res<hud::Stats>> stats, Server server);
using HiliteNodes = Query<engine::ecs::Mut<engine::ui::BackgroundColor>, const engine::ui::Interaction, engine::ecs::With<Hilite>,
                          engine::ecs::Changed<engine::ui::Interaction>>;
void hilite(HiliteNodes nodes);
void answer_keys(std::optional<ResMut<Keys>> keys, std::optional<Res<hud::Typing>> typing, ResMut<Talk> talk,
                 std::optional<Res<ui::Panes>> panes);

}  // namespace npc
