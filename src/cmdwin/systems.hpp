// The command window's systems, in the order cmdwin::CommandPlugin chains them.
#pragma once

#include <optional>

#include "cmdwin/cmdwin.hpp"
#include "combat/hovered.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "social/social.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "ui/ui.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/party/party.hpp"
#include "vocab/sidebar/sidebar.hpp"
#include "vocab/player/player.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace cmdwin {

namespace ecs = engine::ecs;

using Keys = ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>;
using Mouse = ecs::ResMut<engine::input::ButtonInput<engine::input::MouseButton>>;
using Log = std::optional<ecs::ResMut<chat::ChatLog>>;
using Window = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
using Others = ecs::Query<const actors::Actor>;
using Hero = ecs::Query<ecs::Mut<player::Player>>;

// What the rules read; the hero's own defaults stand in for a missing resource.
struct Rules {
    // Each of the three may be absent on its own, so code using them has to test each before
    // reading it.
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<guild::Guild>> guild;
    std::optional<ecs::Res<party::Party>> party;
    // Takes the parameters in field order, since the return fills the struct by position. A new
    // field needs a parameter at the same place.
    static Rules from_params(std::optional<ecs::Res<hud::Stats>> s, std::optional<ecs::Res<guild::Guild>> g,
                             std::optional<ecs::Res<party::Party>> p) {
        return {s, g, p};
    }
    // Returns one of two things the caller must tell apart: a social request to write, or a
    // Refusal with the text and colour to print.
    Decision decide(Cmd cmd, std::uint16_t key, std::string name) const;
};

// Toggles the window on the D key. It runs first in the chain, so build sees the new open state in
// the same run.
void key(Keys keys, std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<menu::Menu>> menu,
         std::optional<ecs::Res<world::Map>> map, ecs::ResMut<ui::Panes> panes);

// What the window shows: it is rebuilt only when this changes, since a rebuild makes new
// buttons and a press on the old ones is lost.
struct Shown {
    // Empty while the window is closed. Since the place is part of the comparison, moving the
    // window rebuilds it just as opening or closing does.
    std::optional<ui::Rect> at;
    // A copy of the armed state rather than a reference, so it can still be compared after the
    // resource has changed.
    Armed armed;
    std::uint8_t tab = 0;
    std::optional<sidebar::Panel> tool;
    bool high = false;  // level above 9
    bool gm = false;    // buff 28
    bool chat = false, rules = false, console = false;  // those windows are open
    friend bool operator==(const Shown&, const Shown&) = default;
};
// Kept between runs as build's Local. It starts empty, which equals no Shown, so the first run
// always gets past the comparison.
struct BuildState {
    std::optional<Shown> shown;
};
// Runs before press, so a press that arms a command or changes the tab is drawn on the next run.
// Armed is writable here because closing the window can disarm a command.
void build(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::ResMut<Armed> armed, ecs::Res<Page> page,
           std::optional<ecs::Res<hud::Stats>> stats, std::optional<ecs::Res<effects::Buffs>> buffs,
           std::optional<ecs::Res<sidebar::Sidebar>> sidebar, ecs::Local<BuildState> state);

using Pressed = ecs::Changed<engine::ui::Interaction>;
// One query for each kind of button, told apart by marker. The Pressed filter passes any change of
// Interaction, including one that is no press, so press must still test the value.
struct Buttons {
    ecs::Query<const engine::ui::Interaction, const PageTab, Pressed> tabs;
    ecs::Query<const engine::ui::Interaction, const CmdButton, Pressed> cmds;
    ecs::Query<const engine::ui::Interaction, const ChatButton, Pressed> chat;
    ecs::Query<const engine::ui::Interaction, const CommandsButton, Pressed> guide;
    ecs::Query<const engine::ui::Interaction, const RulesButton, Pressed> rules;
    ecs::Query<const engine::ui::Interaction, const WikiPageButton, Pressed> wiki;
    ecs::Query<const engine::ui::Interaction, const LookUpButton, Pressed> look_up;
    ecs::Query<const engine::ui::Interaction, const ConsoleButton, Pressed> console;
    // Parameters follow the order of the fields, as the return is positional. The distinct marker
    // types make a swapped pair fail to compile.
    static Buttons from_params(decltype(tabs) a, decltype(cmds) b, decltype(chat) c, decltype(guide) d,
                               decltype(rules) e, decltype(wiki) f, decltype(look_up) g,
                               decltype(console) i) {
        return {a, b, c, d, e, f, g, i};
    }
};
// Turns button presses into changed state: the tab, the armed command, open panes, a chat request
// or the armed look-up. Menu is read for its wiki tag, which goes along when a guide is opened.
void press(Buttons buttons, ecs::ResMut<Page> page, ecs::ResMut<Armed> armed, ecs::ResMut<ui::Panes> panes,
           ecs::MessageWriter<social::Social> social, std::optional<ecs::ResMut<wiki::Lookup>> lookup, Log log,
           std::optional<ecs::Res<menu::Menu>> menu);

// Chained after press, so if a window button and a fan message arm in the same run, the fan's
// command stays.
void arm(ecs::MessageReader<Arm> arms, ecs::ResMut<Armed> armed);

// Where the pointer is and what its buttons did.
struct Pointing {
    Window window;
    std::optional<ecs::Res<hud::Display>> display;
    // The writable mouse alias, unlike the read-only one in FollowInput, so a system given this
    // bundle can alter the button state that later systems see.
    Mouse mouse;
    static Pointing from_params(Window window, std::optional<ecs::Res<hud::Display>> display, Mouse mouse) {
        return {window, display, mouse};
    }
};
// Chained after press and arm, so it already sees a command armed earlier in the same run.
void aim(Pointing pointing, ecs::Res<ui::Panes> panes, ecs::ResMut<Armed> armed, ecs::ResMut<ui::CursorOverride> cursor,
         std::optional<ecs::Res<combat::Hovered>> hovered, Others others, ecs::Query<const player::Player> hero, Rules rules,
         ecs::MessageWriter<social::Social> social, Log log);

// Reads the Command messages, whoever wrote them. Those from arrive come later in the chain, so
// this system meets them on its next run at the earliest.
void menu(ecs::MessageReader<Command> commands, std::optional<ecs::Res<actors::Actors>> actors, Others others,
          ecs::Query<const player::Player> hero, Rules rules, ecs::ResMut<Walking> walking,
          ecs::ResMut<Following> following, ecs::MessageWriter<social::Social> social, Log log);

// The clicks that end a follow: the hero's own, or any button off the interface.
struct FollowInput {
    // The queue of the hero's clicks. The command chain runs before ClickToMove, so the follow is
    // handled ahead of that set.
    std::optional<ecs::Res<player::ClickQueue>> clicks;
    ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse;
    std::optional<ecs::Res<windows::PointerOverUi>> over_ui;
    static FollowInput from_params(std::optional<ecs::Res<player::ClickQueue>> clicks,
                                   ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
                                   std::optional<ecs::Res<windows::PointerOverUi>> over_ui) {
        return {clicks, mouse, over_ui};
    }
};
// Listens to social requests instead of the buttons, so a Follow is noticed from whichever system
// wrote it. It comes after press, aim and menu, the writers in this chain. The hero query is
// mutable, unlike that of the neighbouring systems.
void follow(ecs::MessageReader<social::Social> requests, ecs::MessageReader<world::MapSwitched> switched,
            std::optional<ecs::Res<actors::Actors>> actors, Others others, Hero hero,
            std::optional<ecs::Res<world::Map>> map, FollowInput input, ecs::Res<engine::time::Time<>> time,
            ecs::ResMut<Following> following, Log log);

// Hands a finished walk-up back as a Command message instead of writing the social request itself,
// so the command takes the same path as one from the player card.
void arrive(std::optional<ecs::Res<actors::Actors>> actors, Others others, ecs::Query<const player::Player> hero,
            ecs::ResMut<Walking> walking, ecs::ResMut<Following> following, ecs::MessageWriter<Command> commands,
            Log log);

// Kept between runs as tag's Local, next to the nodes it describes.
struct TagShown {
    std::optional<std::pair<std::string, bool>> tag;  // name, in reach
    glm::vec2 at{0};
    bool tip = false;
};
// Sees Armed read-only and after aim, so the tag goes by what is left armed once this run's clicks
// are handled.
void tag(ui::Canvas canvas, Window window, std::optional<ecs::Res<hud::Display>> display, ecs::Res<ui::Panes> panes,
         ecs::Res<Armed> armed, std::optional<ecs::Res<combat::Hovered>> hovered, Others others,
         ecs::Query<const player::Player> hero, ecs::Local<TagShown> shown);

// What the hover help reports at a virtual point for a window at x on a page.
std::optional<wiki::Entry> help_at(glm::vec2 at, float x, std::uint8_t page);
// Last in the chain, after press, so a look-up armed in this run already counts.
void hover_help(Window window, std::optional<ecs::Res<hud::Display>> display, ecs::Res<ui::Panes> panes,
                ecs::Res<Page> page, std::optional<ecs::Res<wiki::Lookup>> lookup,
                std::optional<ecs::ResMut<wiki::Under>> under);

// Runs on leaving the Playing screen. The chain stops there, so anything left in these resources
// would otherwise be met again on the next entry.
void reset(ecs::ResMut<Armed> armed, ecs::ResMut<Following> following, ecs::ResMut<Page> page,
           ecs::ResMut<ui::CursorOverride> cursor);

}  // namespace cmdwin
