// The helper window's systems in their chain order (helper_ui::HelperUiPlugin registers them):
// keys (Shift+Z and keeping the side pane beside the window), clicks, levels, submitted and
// fields (the input), keep (sending the settings a second after the last change or as the
// window closes), build (redrawing only when what it shows changed) and dark; and the
// developer switches that open and preset the window.
#pragma once

#include <optional>
#include <string>

#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "helper_ui/ui.hpp"
#include "helper_ui/window.hpp"
#include "vocab/inventory/inventory.hpp"
#include "pet/pet.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"

namespace helper_ui {

namespace ecs = engine::ecs;
template <class T>
using Maybe = std::optional<ecs::Res<T>>;

// The refusal to open the settings: none while the helper runs, else the level rule. shut()
// says whether there is one without making its text.
std::optional<std::string> gate(const helper::Helper& helper, std::uint16_t level);
bool shut(const helper::Helper& helper, std::uint16_t level);

// [SECTION] Keys

struct KeysIn {
    Maybe<engine::input::ButtonInput<engine::input::KeyCode>> keys;
    Maybe<hud::Typing> typing;
    Maybe<menu::Menu> menu;
    Maybe<helper::Helper> helper;
    Maybe<hud::Stats> stats;
    static KeysIn from_params(Maybe<engine::input::ButtonInput<engine::input::KeyCode>> keys, Maybe<hud::Typing> typing,
                              Maybe<menu::Menu> menu, Maybe<helper::Helper> helper, Maybe<hud::Stats> stats) {
        return {keys, typing, menu, helper, stats};
    }
};
// Shift+Z opens or closes the window; every frame the side pane follows the window.
void keys(KeysIn in, ecs::MessageReader<engine::input::KeyboardInput> presses, ecs::ResMut<ui::Panes> panes,
          ecs::ResMut<Ui> ui, std::optional<ecs::ResMut<chat::ChatLog>> chat);

// [SECTION] Input

using Presses = ecs::Query<const engine::ui::Interaction, const Ctl, ecs::Changed<engine::ui::Interaction>>;
struct ClickIn {
    Maybe<online::Server> server;
    Maybe<skills::Skills> skills;
    Maybe<skills::SkillBook> book;
    Maybe<hud::Stats> stats;
    ecs::Query<const player::Player> hero;
    static ClickIn from_params(Maybe<online::Server> server, Maybe<skills::Skills> skills, Maybe<skills::SkillBook> book,
                               Maybe<hud::Stats> stats, ecs::Query<const player::Player> hero) {
        return {server, skills, book, stats, hero};
    }
};
struct ClickOut {
    ecs::ResMut<helper::Setup> setup;
    ecs::ResMut<Ui> ui;
    ecs::ResMut<ui::Panes> panes;
    ecs::ResMut<ui::Fields> fields;
    ecs::ResMut<helper::Helper> helper;
    ecs::MessageWriter<helper::Play> play;
    static ClickOut from_params(ecs::ResMut<helper::Setup> setup, ecs::ResMut<Ui> ui, ecs::ResMut<ui::Panes> panes,
                                ecs::ResMut<ui::Fields> fields, ecs::ResMut<helper::Helper> helper,
                                ecs::MessageWriter<helper::Play> play) {
        return {setup, ui, panes, fields, helper, play};
    }
};
void clicks(Presses presses, ClickIn in, ClickOut out);

// What a press changes, as far as it stays in the settings and the window's state (the rest:
// panes, the line, the home, the play message, is the system's). Known: the hero's skills.
struct Pressed {
    bool save = false;       // send the settings now
    bool close = false;      // close both panes
    bool set_home = false;
    bool play = false;
    std::optional<Page> open_side;  // open the side pane for this page
    bool close_side = false;
};
Pressed apply(const Ctl& ctl, helper::Config& config, Ui& ui, ui::Fields& fields, const std::vector<std::uint16_t>& known,
              const skills::Skills* skills, const skills::SkillBook* book, std::uint16_t level, bool window_open,
              bool side_open);

using Bars = ecs::Query<const engine::ui::Interaction, const Bar, ecs::Changed<engine::ui::Interaction>>;
using PrimaryWindow = std::optional<ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>>;
// A press on a level bar sets its value from where it was pressed.
void levels(Bars bars, PrimaryWindow window, Maybe<hud::Display> display, ecs::ResMut<helper::Setup> setup);
// The value a press at virtual x gives a bar, 0..10 (the party level 1..9).
std::uint8_t level_at(const Bar& bar, float x);

// Enter in a field: a name is added; the field lets go of the keyboard.
void submitted(ecs::MessageReader<ui::Submit> submits, ecs::ResMut<ui::Fields> fields, ecs::ResMut<helper::Setup> setup);
// The number fields show their settings, except while typed in; typed numbers are taken.
void fields(ecs::ResMut<ui::Fields> fields, ecs::ResMut<helper::Setup> setup, ecs::ResMut<Ui> ui, ecs::Res<ui::Panes> panes);

// [SECTION] Keeping and building

// What keep remembers between frames: the changed block and when it was first seen.
struct Pending {
    std::optional<std::pair<Block, float>> block;
};
void keep(ecs::Res<ui::Panes> panes, ecs::ResMut<Ui> ui, ecs::ResMut<helper::Setup> setup, Maybe<online::Server> server,
          Maybe<skills::SkillBook> book,
          Maybe<engine::time::Time<>> time, ecs::Local<Pending> pending);

// Everything the window's drawing depends on; it is redrawn exactly when this changes.
struct View {
    Ui ui;
    helper::Config config;
    Inputs in;
    std::optional<float> side_left;
    friend bool operator==(const View&, const View&) = default;
};
struct BuildIn {
    Maybe<skills::Skills> skills;
    Maybe<hud::Stats> stats;
    Maybe<helper::Helper> helper;
    Maybe<effects::Buffs> buffs;
    Maybe<inventory::Inventory> inventory;
    Maybe<pet::Pets> pets;
    Maybe<engine::time::Time<>> time;
    Maybe<skills::SkillBook> book;
    static BuildIn from_params(Maybe<skills::Skills> skills, Maybe<hud::Stats> stats, Maybe<helper::Helper> helper,
                               Maybe<effects::Buffs> buffs, Maybe<inventory::Inventory> inventory, Maybe<pet::Pets> pets,
                               Maybe<engine::time::Time<>> time, Maybe<skills::SkillBook> book) {
        return {skills, stats, helper, buffs, inventory, pets, time, book};
    }
};
// The view of this frame; none while the window is closed. `golden_env`: VORN_HELPER_GOLDEN is set.
std::optional<View> view_of(const ui::Panes& panes, const Ui& ui, const helper::Config& config, const BuildIn& in,
                            bool golden_env);
struct Built {
    std::optional<View> last;
    std::optional<bool> golden_env;  // read on the first run
    std::optional<std::uint64_t> priced;  // the minute's price last drawn, logged as it changes
};
void build(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Ui> ui, ecs::Res<helper::Setup> setup, BuildIn in,
           ecs::Local<Built> built);

using DarkFields = ecs::Query<const ecs::Children, ecs::With<Dark>, ecs::Added<Dark>>;
using TextColours = ecs::Query<ecs::Mut<engine::ui::TextColor>>;
void dark(DarkFields fields, TextColours colours);

// [SECTION] Developer switches

// On entering the game: VORN_OPEN naming "helper" opens the window, VORN_HELPER_TAB picks the tab.
void dev_open(ecs::ResMut<ui::Panes> panes, ecs::ResMut<Ui> ui);
// Whether a VORN_OPEN list names the window (items compared exactly).
bool names_window(std::string_view list);
// Once the server's settings are in: VORN_HELPER_MODE, VORN_HELPER_BASIC and the rest preset the window.
void dev_state(ecs::ResMut<helper::Setup> setup, ecs::ResMut<Ui> ui, Maybe<online::Server> server, Maybe<skills::SkillBook> book,
               ecs::Local<bool> acted);

// On leaving the game.
void reset(ecs::ResMut<Ui> ui);

}  // namespace helper_ui
